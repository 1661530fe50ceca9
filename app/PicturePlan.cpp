#include "app/PicturePlan.h"

#include <fstream>

#include "engine/assets/Assets.h"
#include "scenes/frame/SceneLayer.h"

namespace app {

std::span<const std::string_view> pictureTablesAfter(scenes::Stop at) {
  return scenes::circuit()[scenes::nextStop(at)].pictureTables;
}

std::vector<std::string> picturesAfter(scenes::Stop at) {
  std::vector<std::string> paths;
  for (std::string_view table : pictureTablesAfter(at)) {
    if (table.empty()) continue;
    std::ifstream in(eng::Assets::fullPath("pictures/" + std::string(table) + ".txt"));
    for (std::string line; std::getline(in, line);) {
      if (!line.empty()) paths.push_back(line);
    }
  }
  return paths;
}

std::vector<std::string> picturesAfterScene(const eng::Scene& scene) {
  const auto at = scenes::stopOf(scene);
  return at ? picturesAfter(*at) : std::vector<std::string>{};
}

}  // namespace app
