#pragma once
// Runs the one scene on screen and the frame: input, scene swap, ticks and
// actions, scene swap, draw. One of the engine's two singletons.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/DrawList.h"
#include "engine/scene/SceneContext.h"
#include "engine/scene/Scheduler.h"

namespace eng {

class AudioPlayer;
class Preloader;
class Scene;
class View;

class SceneManager {
 public:
  static SceneManager& instance();

  // --- the view (owned here once given)
  View* getView() const { return view_.get(); }
  void setView(std::unique_ptr<View> view);
  Size getVisibleSize() const;
  Vec2 getVisibleOrigin() const;
  // A point of the view (pixels, origin top left) in design units (origin
  // bottom left): what a platform's edge does once to each touch.
  Vec2 convertToGL(Vec2 viewPoint) const;

  void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
  double getAnimationInterval() const { return animationInterval_; }

  // --- scenes
  // What the scenes this manager runs are handed when they are made.
  SceneContext context() { return SceneContext(*this); }
  void runWithScene(std::unique_ptr<Scene> scene);
  // Records the request; the swap happens at the next frame boundary, so the
  // caller's handler runs safely to its end. The last request wins.
  void replaceScene(std::unique_ptr<Scene> scene);
  Scene* getRunningScene() const { return running_.get(); }
  bool hasPendingScene() const { return pending_ != nullptr; }

  // --- time
  void pause() { paused_ = true; }
  void resume() { paused_ = false; }
  bool isPaused() const { return paused_; }
  // Background: no frames at all; on the way back the clock restarts.
  void stopAnimation() { animating_ = false; }
  void startAnimation();
  bool isAnimating() const { return animating_; }
  // Asks the platform loop to finish.
  void end() { endRequested_ = true; }
  bool isEndRequested() const { return endRequested_; }
  // True once after startAnimation: the platform must not count the time away.
  bool takeClockRestart();

  // Runs one frame of dt seconds (nothing while not animating); the draw list
  // is filled when first asked for after it, so a run that draws nothing
  // (headless, between screenshots) spends nothing on it.
  void frame(double dt);
  const DrawList& drawList() const;
  // How long the last frame() took on the clock (the watch's figure: the
  // game's frame without what a tool around it did in between).
  double lastFrameMs() const { return lastFrameMs_; }
  std::uint64_t frameCount() const { return frames_; }
  double elapsedTime() const { return elapsed_; }

  Scheduler& scheduler() { return scheduler_; }
  EventDispatcher& eventDispatcher() { return dispatcher_; }

  // The platform's audio player; never null (a silent one until set).
  AudioPlayer& audio();
  void setAudio(std::unique_ptr<AudioPlayer> audio);

  // Decodes the pictures of the scenes that may follow the running one (null:
  // none). Told of each scene as it starts; takes its finished pictures into
  // the texture cache at the start of each frame.
  void setPreloader(std::unique_ptr<Preloader> preloader);
  Preloader* preloader() const { return preloader_.get(); }

  // Drops the scene, the preloader and every queued thing (tests, and the end of the process).
  void reset();

  // Told after every swap, with the scene now running (the trace listens).
  std::function<void(Scene&)> onSceneChanged;

 private:
  SceneManager();
  ~SceneManager();
  void applyPendingScene();
  void sceneStarted();
  void runActionPass(double dt);

  std::unique_ptr<View> view_;
  std::unique_ptr<Scene> running_;
  std::unique_ptr<Scene> pending_;
  std::unique_ptr<AudioPlayer> audio_;
  std::unique_ptr<Preloader> preloader_;
  Scheduler scheduler_;
  EventDispatcher dispatcher_;
  mutable DrawList drawList_;
  mutable bool drawListStale_ = false;
  std::vector<Node*> actionNodes_;
  double animationInterval_ = 1.0 / 60.0;
  double elapsed_ = 0;
  double lastFrameMs_ = 0;
  std::uint64_t frames_ = 0;
  bool paused_ = false;
  bool animating_ = true;
  bool clockRestart_ = false;
  bool endRequested_ = false;
};

}  // namespace eng
