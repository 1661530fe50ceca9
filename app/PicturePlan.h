#pragma once
// Which pictures to decode ahead while a scene runs: those of the stop that
// follows it in the circuit, named by the art's size tables of that stop's
// row (scenes/Circuit.cpp; the build writes each table's pictures to
// pictures/<table>.txt in the asset folder).
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Scene.h"
#include "scenes/Circuit.h"

namespace app {

// The size tables (resources/sizes.d/<name>.tsv) the stop after this one
// draws from.
std::span<const std::string_view> pictureTablesAfter(scenes::Stop at);
// The pictures of those tables under the current asset root, in table order.
// A table's list missing from the asset folder adds nothing: preloading only
// saves time, every picture still loads when its scene asks for it.
std::vector<std::string> picturesAfter(scenes::Stop at);
// The same for the running scene, by its stop; nothing for a scene outside
// the circuit.
std::vector<std::string> picturesAfterScene(const eng::Scene& scene);

}  // namespace app
