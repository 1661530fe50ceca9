/*
 * Roots a graph at the bottom left, sized when built.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/SceneManager.h"

namespace eng {

Scene::Scene() {
  setAnchorPoint({0, 0});
  setContentSize(SceneManager::instance().getVisibleSize());
}

}  // namespace eng
