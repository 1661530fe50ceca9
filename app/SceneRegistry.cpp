/*
 * Builds the list of scenes from the circuit once, on first use, and looks names up in it. The
 * list is static, so the pointers findScene gives stay valid between calls.
 */
#include "app/SceneRegistry.h"

#include <vector>

namespace app {

std::span<const SceneEntry> allScenes() {
  static const std::vector<SceneEntry> entries = [] {
    std::vector<SceneEntry> list;
    const auto stops = scenes::circuit();
    for (scenes::Stop at = 0; at < stops.size(); ++at) {
      // A scene that comes round again is listed only at its first stop.
      if (scenes::firstStopOf(stops[at].scene) != at) continue;
      list.push_back({stops[at].scene, at, [at](const eng::SceneContext& context) {
                        return scenes::enterStop(context, at);
                      }});
    }
    return list;
  }();
  return entries;
}

const SceneEntry* findScene(std::string_view name) {
  for (const SceneEntry& e : allScenes()) {
    if (e.name == name) return &e;
  }
  return nullptr;
}

}  // namespace app
