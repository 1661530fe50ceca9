/*
 * Keeps a record of hand hints and pulsing nodes and answers with the one hint a scene shows now.
 * Hand points are stored in the hand's parent space and become scene points only when shown()
 * reads them, so they follow a parent that moves. The lists own no nodes: a marked node must stay
 * alive while shown() can still reach it.
 */
#include "scenes/frame/Guidance.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "scenes/frame/SceneLayer.h"

namespace scenes {

namespace {

bool shownOnScreen(const eng::Node* node) {
  for (; node; node = node->getParent()) {
    if (!node->isVisible()) return false;
  }
  return true;
}

eng::Vec2 toScene(const eng::Node* node, eng::Vec2 inParent) {
  const eng::Node* parent = node->getParent();
  return parent ? parent->convertToWorldSpace(inParent) : inParent;
}

eng::Vec2 boxCentre(const eng::Node* node) {
  const eng::Size size = node->getContentSize();
  return node->nodeToWorldTransform().applyToRect({0, 0, size.width, size.height}).center();
}

}  // namespace

// The farm hand's tip (-39, -64) turned -31 degrees lands about (-0.5, -75) from the hand's
// position, almost straight below it.
eng::Vec2 fingertip(const HandArt& art, eng::Vec2 position, float angle) {
  // A positive angle turns clockwise on screen, with y up.
  const double r = angle * std::numbers::pi / 180.0;
  const auto c = static_cast<float>(std::cos(r));
  const auto s = static_cast<float>(std::sin(r));
  return {position.x + art.tip.x * c + art.tip.y * s, position.y - art.tip.x * s + art.tip.y * c};
}

void GuideMarks::handTaps(const eng::Node* hand, eng::Vec2 tip) {
  // Dropping the hand's old mark first keeps one mark per hand and puts the new one at the back,
  // where shown() starts reading.
  std::erase_if(hands_, [hand](const HandMark& m) { return m.hand == hand; });
  hands_.push_back({hand, {Guidance::Kind::Tap, tip, tip}});
}

void GuideMarks::handDrags(const eng::Node* hand, eng::Vec2 from, eng::Vec2 to) {
  std::erase_if(hands_, [hand](const HandMark& m) { return m.hand == hand; });
  hands_.push_back({hand, {Guidance::Kind::Drag, from, to}});
}

void GuideMarks::pulses(const eng::Node* node) {
  stopsPulsing(node);
  pulses_.push_back(node);
}

void GuideMarks::stopsPulsing(const eng::Node* node) {
  std::erase(pulses_, node);
}

Guidance GuideMarks::shown() const {
  for (auto m = hands_.rbegin(); m != hands_.rend(); ++m) {
    if (!shownOnScreen(m->hand)) continue;
    return {m->inParent.kind, toScene(m->hand, m->inParent.from), toScene(m->hand, m->inParent.to)};
  }
  for (auto p = pulses_.rbegin(); p != pulses_.rend(); ++p) {
    if (!shownOnScreen(*p)) continue;
    const eng::Vec2 at = boxCentre(*p);
    return {Guidance::Kind::Tap, at, at};
  }
  return {};
}

Guidance guidance(const eng::Scene* scene) {
  if (!scene) return {};
  // The first SceneLayer among the children answers, even when it shows nothing.
  for (const auto& child : scene->getChildren()) {
    if (const auto* layer = dynamic_cast<const SceneLayer*>(child.get())) {
      return layer->guides().shown();
    }
  }
  return {};
}

}  // namespace scenes
