/*
 * Owns the running scene and advances it one frame at a time. A scene change requested during a
 * run waits in a single pending slot, which frame() empties at two fixed points, so no handler,
 * tick or action has its scene destroyed beneath it by a swap. Drawing is separate: frame() only
 * marks the draw list stale, and drawList() rebuilds it on request.
 */
#include "engine/scene/SceneManager.h"

#include <chrono>

#include "engine/assets/Preloader.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/core/DesignSize.h"
#include "engine/scene/Scene.h"
#include "engine/scene/View.h"

namespace eng {

SceneManager& SceneManager::instance() {
  // Never destroyed: code running during static destruction still finds it.
  static SceneManager* sm = new SceneManager();
  return *sm;
}

SceneManager::SceneManager() : audio_(std::make_unique<SilentAudio>()) {}
SceneManager::~SceneManager() = default;

void SceneManager::setView(std::unique_ptr<View> view) {
  view_ = std::move(view);
}

Size SceneManager::getVisibleSize() const {
  return view_ ? view_->getVisibleSize() : kDesignSize;
}

Vec2 SceneManager::getVisibleOrigin() const {
  return view_ ? view_->getVisibleOrigin() : Vec2{};
}

Vec2 SceneManager::convertToGL(Vec2 viewPoint) const {
  if (view_) return view_->convertToDesign(viewPoint);
  // Without a view the point is flipped but not scaled: y = 0 at the top becomes the full visible
  // height.
  return {viewPoint.x, getVisibleSize().height - viewPoint.y};
}

void SceneManager::runWithScene(std::unique_ptr<Scene> scene) {
  if (running_) {
    replaceScene(std::move(scene));
    return;
  }
  running_ = std::move(scene);
  if (running_) sceneStarted();
}

void SceneManager::replaceScene(std::unique_ptr<Scene> scene) {
  if (!scene) return;
  // An earlier request not yet applied is dropped here: the last one wins.
  pending_ = std::move(scene);
}

void SceneManager::applyPendingScene() {
  if (!pending_) return;
  std::unique_ptr<Scene> old = std::move(running_);
  running_ = std::move(pending_);
  // The old graph dies before sceneStarted(), so its nodes' ticks and listeners are gone when the
  // preloader and the hook hear of the new scene. The pending slot is already empty, so a request
  // made from the hook is kept for the next boundary.
  old.reset();
  sceneStarted();
}

void SceneManager::sceneStarted() {
  if (preloader_) preloader_->sceneStarted(*running_);
  if (onSceneChanged) onSceneChanged(*running_);
}

void SceneManager::setPreloader(std::unique_ptr<Preloader> preloader) {
  preloader_ = std::move(preloader);
  // A preloader installed in mid-run missed the scene's start, so it is told now.
  if (preloader_ && running_) preloader_->sceneStarted(*running_);
}

void SceneManager::startAnimation() {
  // Calling this while already animating leaves the clock alone; only a real return from a stop
  // asks for a restart.
  if (!animating_) clockRestart_ = true;
  animating_ = true;
}

bool SceneManager::takeClockRestart() {
  const bool r = clockRestart_;
  clockRestart_ = false;
  return r;
}

void SceneManager::runActionPass(double dt) {
  actionNodes_.clear();
  if (running_) {
    // Snapshot first: nodes added by a call step wait for the next frame.
    actionNodes_.push_back(running_.get());
    // The list doubles as a breadth-first queue, parents before children. It is walked by index
    // because appending may reallocate it.
    for (std::size_t i = 0; i < actionNodes_.size(); ++i) {
      for (const auto& c : actionNodes_[i]->getChildren()) actionNodes_.push_back(c.get());
    }
  }
  // Every node is admitted before any steps. In a merged loop, an action that an early node starts
  // on a later one would be admitted and stepped in the same frame.
  for (Node* n : actionNodes_) n->admitStartedActions();
  for (Node* n : actionNodes_) {
    n->updateActions(dt);
    n->updateNode(dt);
  }
}

void SceneManager::frame(double dt) {
  if (!animating_) return;
  const auto started = std::chrono::steady_clock::now();
  ++frames_;
  elapsed_ += dt;
  if (preloader_) preloader_->adoptFinished();
  dispatcher_.deliverQueued(running_.get());
  // A scene requested by input gets its ticks and actions in this same frame; the second call
  // below lets one requested by a tick or action be drawn without waiting a frame. Both run while
  // paused, and the pause carries over to the new scene.
  applyPendingScene();
  if (!paused_) {
    scheduler_.update(dt);
    runActionPass(dt);
  }
  applyPendingScene();
  drawListStale_ = true;
  lastFrameMs_ =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
}

// Nothing changes the scene between a frame and the platform's drawing of it,
// so drawing it late draws what the frame left.
const DrawList& SceneManager::drawList() const {
  if (drawListStale_) {
    drawListStale_ = false;
    drawList_.clear();
    if (running_) running_->visit(drawList_, Affine::identity());
  }
  return drawList_;
}

AudioPlayer& SceneManager::audio() {
  return *audio_;
}

void SceneManager::setAudio(std::unique_ptr<AudioPlayer> audio) {
  audio_ = audio ? std::move(audio) : std::make_unique<SilentAudio>();
}

void SceneManager::reset() {
  // Scenes go first, so their nodes can still unregister from a dispatcher that has not been
  // cleared. The view, the audio player and the animation interval are kept.
  pending_.reset();
  running_.reset();
  preloader_.reset();
  dispatcher_.clear();
  drawList_.clear();
  drawListStale_ = false;
  paused_ = false;
  animating_ = true;
  clockRestart_ = false;
  endRequested_ = false;
  frames_ = 0;
  elapsed_ = 0;
  onSceneChanged = nullptr;
}

}  // namespace eng
