#pragma once
#include <memory>

#include "engine/scene/Node.h"
#include "engine/scene/SceneContext.h"

namespace eng {

// The root of a running graph; its content size is its context's visible size.
class Scene : public Node {
 public:
  explicit Scene(const SceneContext& context);
  static std::unique_ptr<Scene> create(const SceneContext& context) {
    return std::make_unique<Scene>(context);
  }
};

}  // namespace eng
