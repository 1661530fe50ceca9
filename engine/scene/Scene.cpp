/*
 * Anchors the root at its corner instead of Node's centred default.
 */
#include "engine/scene/Scene.h"

namespace eng {

Scene::Scene(const SceneContext& context) {
  setAnchorPoint({0, 0});
  setContentSize(context.visibleSize());
}

}  // namespace eng
