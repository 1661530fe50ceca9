#pragma once
// Every scene class by name, for `--scene NAME` and the replay tools: the
// circuit's scenes (scenes/Circuit.h) in its order, each once, made at its
// first stop.
#include <functional>
#include <memory>
#include <span>
#include <string_view>

#include "engine/scene/Scene.h"
#include "engine/scene/SceneContext.h"
#include "scenes/Circuit.h"

namespace app {

struct SceneEntry {
  std::string_view name;
  scenes::Stop stop;
  std::function<std::unique_ptr<eng::Scene>(const eng::SceneContext&)> create;
};

std::span<const SceneEntry> allScenes();
// Null when no scene has that name.
const SceneEntry* findScene(std::string_view name);

}  // namespace app
