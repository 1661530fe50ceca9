/*
 * Sets a scene's layer up, answers the back key and leads on to the next scene. A pulse is started
 * and stopped together with its entry in guideMarks, so the hints match what moves. goToNext()
 * works from the stop given through standAt(), unless the host calls for a rest first.
 */
#include "scenes/frame/SceneLayer.h"

#include "bridge/Host.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "scenes/RestScene.h"
#include "scenes/frame/Sounds.h"

namespace scenes {

void SceneLayer::playEffect(const char* path) const {
  context().audio().playEffect(path, false, 1.0f, 0.0f, 1.0f);
}

bool SceneLayer::preamble(PreambleOptions options) {
  if (!eng::Layer::init()) return false;
  visibleSize = context().visibleSize();
  registerTouchHandlers(options.swallowTouches);
  if (options.enableKeypad) setKeypadEnabled(true);
  if (options.banner == Banner::Show) showAddBanner();
  if (options.banner == Banner::Hide) hideAddBanner();
  return true;
}

void SceneLayer::onKeyReleased(eng::KeyCode code) {
  if (code == eng::kKeyBack) bridge::showExitDialogue();
  eng::log("You pressed back button");
}

void SceneLayer::startPulse(eng::Node* node, Pulse pulse) {
  node->runAction(pulseForever(pulse));
  guideMarks.pulses(node);
}

void SceneLayer::stopPulse(eng::Node* node) {
  node->stopAllActions();
  // The pulse can be cut at any size between rest and peak, so the scale has to be set back by
  // hand.
  node->setScale(1.0f);
  guideMarks.stopsPulsing(node);
}

void SceneLayer::goToNext() const {
  // The rest time ran out during the chore just done: rest before the next.
  if (bridge::isRestTime()) {
    context().replaceScene(RestScene::createScene(context()));
    return;
  }
  // Stop 0 is the title, kept when this scene has no stop of its own.
  Stop next = 0;
  if (stop_) {
    next = nextStop(*stop_);
  } else {
    eng::log("%s is not in the circuit: back to the title", getName().c_str());
  }
  context().replaceScene(enterStop(context(), next));
}

std::optional<Stop> stopOf(const eng::Scene& scene) {
  for (const auto& child : scene.getChildren()) {
    // The first SceneLayer child decides, even one without a stop; a scene left empty gives none.
    if (const auto* layer = dynamic_cast<const SceneLayer*>(child.get())) return layer->stop();
  }
  return std::nullopt;
}

void SceneLayer::click() const {
  playEffect(kClickSound);
}
void SceneLayer::showAddBanner() {
  bridge::showAddBanner();
}
void SceneLayer::hideAddBanner() {
  bridge::hideAddBanner();
}

}  // namespace scenes
