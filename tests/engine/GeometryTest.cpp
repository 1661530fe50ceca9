/*
 * Checks where nodes end up: bounding boxes after anchor, scale and rotation, points carried
 * between local and world space, and the edge rules of rectangles. The nodes are built directly,
 * outside a running scene, so no frame has to pass before a result can be read. A table of cases
 * drives the box test, while the conversion tests compare a point with its round trip or with a
 * position worked out by hand.
 */
#include <gtest/gtest.h>

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/EngineFixture.h"

using eng::Rect;
using eng::Vec2;

namespace {

void expectRect(const Rect& r, float x, float y, float w, float h) {
  EXPECT_NEAR(r.minX(), x, 1e-3);
  EXPECT_NEAR(r.minY(), y, 1e-3);
  EXPECT_NEAR(r.size.width, w, 1e-3);
  EXPECT_NEAR(r.size.height, h, 1e-3);
}

// Each case describes a node with 100 by 50 content placed at (200, 100); expected is its box in
// the parent's space.
struct BoxCase {
  const char* what;
  Vec2 anchor;
  float scaleX, scaleY, rotation;
  Rect expected;
};

class BoundingBox : public ::testing::TestWithParam<BoxCase> {};

TEST_P(BoundingBox, FollowsAnchorScaleAndRotation) {
  const BoxCase& c = GetParam();
  auto n = eng::Sprite::createEmpty({0, 0, 100, 50});
  n->setPosition(200, 100);
  n->setAnchorPoint(c.anchor);
  n->setScaleX(c.scaleX);
  n->setScaleY(c.scaleY);
  n->setRotation(c.rotation);
  expectRect(n->getBoundingBox(), c.expected.minX(), c.expected.minY(), c.expected.size.width,
             c.expected.size.height);
}

// In the quarter turn, the 100 by 50 box becomes 50 by 100 about (200, 100), so it starts at 200 −
// 25 = 175 and 100 − 50 = 50. The mirrored box runs left from its anchor, from 200 to 100, and
// still reports a positive width.
INSTANTIATE_TEST_SUITE_P(
    Cases, BoundingBox,
    ::testing::Values(
        BoxCase{"centred", {0.5f, 0.5f}, 1, 1, 0, {150, 75, 100, 50}},
        BoxCase{"bottom left anchor", {0, 0}, 1, 1, 0, {200, 100, 100, 50}},
        BoxCase{"left middle anchor, x scale 0", {0, 0.5f}, 0, 1, 0, {200, 75, 0, 50}},
        BoxCase{"scaled 2 about centre", {0.5f, 0.5f}, 2, 2, 0, {100, 50, 200, 100}},
        BoxCase{"quarter turn swaps sides", {0.5f, 0.5f}, 1, 1, 90, {175, 50, 50, 100}},
        BoxCase{"top anchor hangs below", {0.5f, 1}, 1, 1, 0, {150, 50, 100, 50}},
        BoxCase{"negative scale mirrors", {0, 0}, -1, 1, 0, {100, 100, 100, 50}}),
    [](const auto& param_info) {
      // Google Test accepts only letters, digits and underscores in a test name, so spaces and
      // commas are replaced.
      std::string s = param_info.param.what;
      for (char& ch : s) {
        // The cast matters because isalnum is undefined for a negative char.
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      return s;
    });

TEST(Rotation, PositiveDegreesTurnClockwiseOnScreen) {
  auto n = eng::Sprite::createEmpty({0, 0, 10, 10});
  // With the anchor and the position both at zero, the local and world origins coincide and p
  // shows the turned axis directly.
  n->setAnchorPoint({0, 0});
  n->setRotation(90);
  // With y up, a clockwise quarter turn takes the local +x axis to −y.
  const Vec2 p = n->convertToWorldSpace({10, 0});
  EXPECT_NEAR(p.x, 0, 1e-4);
  EXPECT_NEAR(p.y, -10, 1e-4);
}

TEST(SpaceConversion, NestedRoundTripThroughRotatedScaledParents) {
  auto root = eng::Node::create();
  auto* parent = root->addChild(eng::Sprite::createEmpty({0, 0, 200, 100}), 0);
  parent->setPosition(300, 200);
  parent->setRotation(30);
  parent->setScale(1.5f);
  auto* child = parent->addChild(eng::Sprite::createEmpty({0, 0, 40, 40}), 0);
  child->setPosition(20, 30);
  child->setRotation(-120);
  child->setScaleX(0.5f);

  // A round trip would also pass if both directions shared one mistake, so the anchor is checked
  // separately below.
  for (Vec2 p : {Vec2{0, 0}, Vec2{480, 320}, Vec2{-50, 700}}) {
    const Vec2 local = child->convertToNodeSpace(p);
    const Vec2 back = child->convertToWorldSpace(local);
    EXPECT_NEAR(back.x, p.x, 1e-3);
    EXPECT_NEAR(back.y, p.y, 1e-3);
  }
  // The parent's bottom-left corner is its local origin: (20, 30) of the
  // parent's content is where the child's anchor sits in the world.
  const Vec2 anchorWorld = child->convertToWorldSpace({20, 20});
  const Vec2 viaParent = parent->convertToWorldSpace({20, 30});
  EXPECT_NEAR(anchorWorld.x, viaParent.x, 1e-3);
  EXPECT_NEAR(anchorWorld.y, viaParent.y, 1e-3);
}

// The origin is 143 − 50 = 93 and 117 − 50 = 67, which gives 220 − 93 = 127 and 340 − 67 = 273.
TEST(SpaceConversion, PointIntoChildSpaceOfUnrotatedParent) {
  auto parent = eng::Sprite::createEmpty({0, 0, 100, 100});
  parent->setPosition(143, 117);  // centre anchor: local origin at (93, 67)
  const Vec2 p = parent->convertToNodeSpace({220, 340});
  EXPECT_NEAR(p.x, 127, 1e-3);
  EXPECT_NEAR(p.y, 273, 1e-3);
}

TEST(RectTests, EdgesCountAsInsideAndIntersectionIsSymmetric) {
  const Rect r{0, 0, 10, 10};
  EXPECT_TRUE(r.containsPoint({10, 10}));
  EXPECT_TRUE(r.containsPoint({0, 5}));
  EXPECT_FALSE(r.containsPoint({10.01f, 5}));
  const Rect touching{10, 0, 5, 5}, apart{11, 0, 5, 5};
  EXPECT_TRUE(r.intersectsRect(touching));
  EXPECT_TRUE(touching.intersectsRect(r));
  EXPECT_FALSE(r.intersectsRect(apart));
}

}  // namespace
