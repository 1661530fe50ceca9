/*
 * Sets up a scene's layer, answers its back key and ties each endless pulse to its guide mark.
 * preamble() comes before other use of the layer, since it runs the base initialisation and fills
 * visibleSize. startPulse() and stopPulse() change the node's actions and guideMarks together, so
 * the hint agrees with what moves.
 */
#include "scenes/frame/SceneLayer.h"

#include "bridge/Host.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "scenes/frame/Sounds.h"

namespace scenes {

void playEffect(const char* path) {
  eng::SceneManager::instance().audio().playEffect(path, false, 1.0f, 0.0f, 1.0f);
}

bool SceneLayer::preamble(Banner banner, bool swallowTouches, bool enableKeypad) {
  if (!eng::Layer::init()) return false;
  visibleSize = eng::SceneManager::instance().getVisibleSize();
  registerTouchHandlers(swallowTouches);
  if (enableKeypad) setKeypadEnabled(true);
  if (banner == Banner::Show) showAddBanner();
  if (banner == Banner::Hide) hideAddBanner();
  return true;
}

eng::Vec2 SceneLayer::touchLocation(const eng::Touch& touch) {
  return eng::SceneManager::instance().convertToGL(touch.locationInView);
}

void SceneLayer::onKeyReleased(eng::KeyCode code) {
  // A scene made by a touch in this frame is not running yet: the key is the
  // running scene's, so one back key asks for one dialog.
  const eng::Node* root = this;
  while (root->getParent()) root = root->getParent();
  // A layer not yet attached is its own root, so it fails this test too.
  if (root != static_cast<const eng::Node*>(eng::SceneManager::instance().getRunningScene())) {
    return;
  }
  if (code == eng::kKeyBack) bridge::showExitDialogue();
  eng::log("You pressed back button");
}

void SceneLayer::startPulse(eng::Node* node, Pulse pulse) {
  // A pulse already running is not looked for: a second call adds another endless action, while
  // the mark stays single.
  node->runAction(pulseForever(pulse));
  guideMarks.pulses(node);
}

void SceneLayer::stopPulse(eng::Node* node) {
  node->stopAllActions();
  // The pulse may be cut off mid-swing, at 1.1 say, so the scale is put back here.
  node->setScale(1.0f);
  guideMarks.stopsPulsing(node);
}

void SceneLayer::click() {
  playEffect(kClickSound);
}
void SceneLayer::showAddBanner() {
  bridge::showAddBanner();
}
void SceneLayer::hideAddBanner() {
  bridge::hideAddBanner();
}

}  // namespace scenes
