#pragma once
// The circuit a child is walked through, as one table: each stop names its
// scene, how it is made and the art's size tables it draws from; the stop
// after it is the next row, and the last leads back to the first. Every next
// button, the loading screens, the scene registry and the picture plan read
// it, so adding a chore is one row here plus its scene.
#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "engine/scene/Scene.h"
#include "engine/scene/SceneContext.h"

namespace scenes {

// A place in the circuit: the index of its row. A scene that appears twice
// (the loading screen) is told which of its places it stands at.
using Stop = std::size_t;

struct CircuitStop {
  std::string_view scene;  // the class name
  std::unique_ptr<eng::Scene> (*create)(const eng::SceneContext& context, Stop at);
  // The size tables (resources/sizes.d/<name>.tsv) this scene draws from;
  // an empty name: no second table.
  std::array<std::string_view, 2> pictureTables;
};

std::span<const CircuitStop> circuit();
// The row after `at`; after the last, the first.
Stop nextStop(Stop at);
// The first place of the named scene; none for a scene outside the circuit.
std::optional<Stop> firstStopOf(std::string_view scene);
// A fresh scene for the stop, handed `context`.
std::unique_ptr<eng::Scene> enterStop(const eng::SceneContext& context, Stop at);

}  // namespace scenes
