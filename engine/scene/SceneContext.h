#pragma once
// What a scene is handed when it is made: the sound it plays, the input it
// listens to, the area it lays out in, the way on to another scene and the
// clock it may hold. The scene manager that will run the scene gives it
// (SceneManager::context()); the scene asks nothing else of the game.
#include <memory>

#include "engine/core/Geometry.h"

namespace eng {

class AudioPlayer;
class EventDispatcher;
class Scene;
class SceneManager;

class SceneContext {
 public:
  explicit SceneContext(SceneManager& manager) : manager_(&manager) {}

  // Asked for at each sound: the platform may change its player while a scene runs.
  AudioPlayer& audio() const;
  EventDispatcher& dispatcher() const;
  Size visibleSize() const;
  Vec2 visibleOrigin() const;
  // Recorded; the swap happens at the frame's next boundary, so the handler
  // that asks runs safely to its end.
  void replaceScene(std::unique_ptr<Scene> next) const;
  // Ticks and actions stop until resume(); input still arrives.
  void pause() const;
  void resume() const;

 private:
  SceneManager* manager_;
};

}  // namespace eng
