#pragma once
#include <memory>

#include "engine/scene/Node.h"

namespace eng {

// The root of a running graph; its content size is the visible size.
class Scene : public Node {
 public:
  Scene();
  static std::unique_ptr<Scene> create() { return std::make_unique<Scene>(); }
};

}  // namespace eng
