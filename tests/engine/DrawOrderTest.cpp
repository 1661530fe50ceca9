/*
 * Builds small node trees, visits them into a DrawList and compares the order in which the
 * pictures come out. The tests fix the sorting by z and arrival, the moves within a z, what
 * visibility and opacity hide, and the sharing of batches. They run without the engine fixture:
 * visiting the root with an identity transform is enough.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/EngineFixture.h"

namespace {

// Each sprite gets its own 1×1 texture named after it, so the draw list tells
// who was drawn in which order.
std::unique_ptr<eng::Sprite> named(const std::string& name) {
  // The four bytes of 255 are the single opaque white pixel. Opacity or visibility can then be the
  // only reason for a name to be absent.
  auto s = std::make_unique<eng::Sprite>();
  s->setTexture(std::make_shared<eng::Texture>(name, 1, 1, std::vector<std::uint8_t>(4, 255)),
                {0, 0, 1, 1});
  s->setName(name);
  return s;
}

// Reads names from batches, not quads: neighbours with the same texture would merge into one
// entry, so the names in a tree must differ. Nodes that draw nothing leave no entry.
std::vector<std::string> drawn(const eng::Node& root) {
  eng::DrawList list;
  root.visit(list, eng::Affine::identity());
  std::vector<std::string> order;
  for (const auto& b : list.batches()) order.push_back(b.texture->path());
  return order;
}

using Order = std::vector<std::string>;

TEST(DrawOrder, ByZThenArrival) {
  auto root = named("root");
  root->addChild(named("a"), 1);
  root->addChild(named("b"), 0);
  root->addChild(named("c"), 1);
  root->addChild(named("d"), 0);
  EXPECT_EQ(drawn(*root), (Order{"root", "b", "d", "a", "c"}));
}

// A negative z puts the child before its own parent's picture, but not before the root, which is
// drawn ahead of the whole parent subtree.
TEST(DrawOrder, NegativeZDrawsBeforeParentContent) {
  auto root = named("root");
  auto* parent = root->addChild(named("parent"), 0);
  parent->addChild(named("behind"), -1);
  parent->addChild(named("front"), 0);
  EXPECT_EQ(drawn(*root), (Order{"root", "behind", "parent", "front"}));
}

TEST(DrawOrder, ChangingZMakesTheNodeLastOfItsNewZ) {
  auto root = named("root");
  auto* a = root->addChild(named("a"), 5);
  root->addChild(named("b"), 5);
  auto* c = root->addChild(named("c"), 0);
  c->setLocalZOrder(5);
  EXPECT_EQ(drawn(*root), (Order{"root", "a", "b", "c"}));
  // Going to 0 and back to 5 costs a its old first place: it returns as a new arrival, behind b
  // and c.
  a->setLocalZOrder(0);
  a->setLocalZOrder(5);
  EXPECT_EQ(drawn(*root), (Order{"root", "b", "c", "a"}));
}

// A node put back among the siblings of a z, whether its z changes or not.
TEST(DrawOrder, ANodeGoesBackToTheGivenPlaceAmongItsZ) {
  auto root = named("root");
  auto* a = root->addChild(named("a"), 1);
  auto* b = root->addChild(named("b"), 1);
  root->addChild(named("c"), 1);
  root->addChild(named("low"), 0);
  root->addChild(named("high"), 2);
  // The place counts from 0 among siblings of the same z only; low, at z 0, doesn't count.
  EXPECT_EQ(b->placeAmongZ(), 1u);
  b->setLocalZOrder(2);  // carried up: last of z 2
  EXPECT_EQ(drawn(*root), (Order{"root", "low", "a", "c", "high", "b"}));
  // Takes the z first, then the place within it: b goes back between a and c.
  b->setLocalZOrderAt(1, 1);
  EXPECT_EQ(drawn(*root), (Order{"root", "low", "a", "b", "c", "high"}));
  EXPECT_EQ(b->placeAmongZ(), 1u);
  b->setLocalZOrderAt(1, 0);  // the same z: still moves
  EXPECT_EQ(drawn(*root), (Order{"root", "low", "b", "a", "c", "high"}));
  a->setLocalZOrderAt(1, 99);  // past the end: last of its z
  EXPECT_EQ(drawn(*root), (Order{"root", "low", "b", "c", "a", "high"}));
  EXPECT_EQ(a->placeAmongZ(), 2u);
  // A later arrival still comes last of its z.
  root->addChild(named("d"), 1);
  // d arrives after the moves and must follow a, which was itself put last, so moved nodes and new
  // arrivals have to share one ordering.
  EXPECT_EQ(drawn(*root), (Order{"root", "low", "b", "c", "a", "d", "high"}));
}

TEST(DrawOrder, HiddenHidesSubtreeAndOpacityIsOwn) {
  auto root = named("root");
  auto* parent = root->addChild(named("parent"), 0);
  parent->addChild(named("child"), 0);
  // Opacity 0 removes only the parent's own picture, and the child still draws. Hiding the parent
  // takes the child with it.
  parent->setOpacity(0);
  EXPECT_EQ(drawn(*root), (Order{"root", "child"}));
  parent->setVisible(false);
  EXPECT_EQ(drawn(*root), (Order{"root"}));
}

TEST(DrawOrder, EmptySpriteDrawsNothingButHasItsSize) {
  auto zone = eng::Sprite::createEmpty({0, 0, 50, 50});
  zone->setPosition(788, 260);
  EXPECT_TRUE(drawn(*zone).empty());
  // The position is the centre of the box: 788 − 25 = 763 and 260 − 25 = 235.
  EXPECT_EQ(zone->getBoundingBox(), (eng::Rect{763, 235, 50, 50}));
}

TEST(DrawOrder, SameTextureSpritesShareOneBatch) {
  auto tex = std::make_shared<eng::Texture>("shared", 1, 1, std::vector<std::uint8_t>(4, 255));
  // The root is a plain node without a picture, so the ten sprites alone make up the quads. They
  // follow each other with one texture, which lets them fall into a single batch.
  auto root = eng::Node::create();
  for (int i = 0; i < 10; ++i) {
    auto s = std::make_unique<eng::Sprite>();
    s->setTexture(tex, {0, 0, 1, 1});
    root->addChild(std::move(s), 0);
  }
  eng::DrawList list;
  root->visit(list, eng::Affine::identity());
  EXPECT_EQ(list.quadCount(), 10u);
  EXPECT_EQ(list.batches().size(), 1u);
}

}  // namespace
