#pragma once
// Every scene class by name, for `--scene NAME` and the replay tools.
#include <memory>
#include <span>
#include <string_view>

#include "engine/scene/Scene.h"

namespace app {

struct SceneEntry {
  std::string_view name;
  std::unique_ptr<eng::Scene> (*create)();
};

std::span<const SceneEntry> allScenes();
// Null when no scene has that name.
const SceneEntry* findScene(std::string_view name);

}  // namespace app
