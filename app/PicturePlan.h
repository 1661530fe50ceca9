#pragma once
// Which pictures to decode ahead while a scene runs: those of the scenes that
// may follow it, named by the art's size tables (the build writes each table's
// pictures to pictures/<table>.txt in the asset folder).
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// The size tables (resources/sizes.d/<name>.tsv) the scenes after this one
// draw from; empty for a scene not in the circuit.
std::span<const std::string_view> pictureTablesAfter(std::string_view sceneName);
// The pictures of those tables under the current asset root, in table order.
// A table's list missing from the asset folder adds nothing: preloading only
// saves time, every picture still loads when its scene asks for it.
std::vector<std::string> picturesAfter(std::string_view sceneName);

}  // namespace app
