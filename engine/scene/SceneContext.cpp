/*
 * Passes each request straight to the scene manager and caches nothing, so answers follow its
 * current state. Copies of a context share that manager through a raw pointer, so it must outlive
 * them.
 */
#include "engine/scene/SceneContext.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace eng {

AudioPlayer& SceneContext::audio() const {
  return manager_->audio();
}
EventDispatcher& SceneContext::dispatcher() const {
  return manager_->eventDispatcher();
}
Size SceneContext::visibleSize() const {
  return manager_->getVisibleSize();
}
Vec2 SceneContext::visibleOrigin() const {
  return manager_->getVisibleOrigin();
}
void SceneContext::replaceScene(std::unique_ptr<Scene> next) const {
  manager_->replaceScene(std::move(next));
}
void SceneContext::pause() const {
  manager_->pause();
}
void SceneContext::resume() const {
  manager_->resume();
}

}  // namespace eng
