/*
 * Works out which picture files the next stop of the circuit will need, so that they can be
 * decoded early. A scene is mapped to its stop, the stop to its successor's table names, and each
 * table to a text list of paths in the asset folder, read afresh on each call.
 */
#include "app/PicturePlan.h"

#include <sstream>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"
#include "scenes/frame/SceneLayer.h"

namespace app {
namespace {
constexpr std::size_t kMaxTableBytes = 1u << 20;  // thousands of paths
}  // namespace

std::span<const std::string_view> pictureTablesAfter(scenes::Stop at) {
  return scenes::circuit()[scenes::nextStop(at)].pictureTables;
}

std::vector<std::string> picturesAfter(scenes::Stop at) {
  std::vector<std::string> paths;
  for (std::string_view table : pictureTablesAfter(at)) {
    // An empty table name has no list to read, so it is passed over without a report.
    if (table.empty()) continue;
    const std::string relative = "pictures/" + std::string(table) + ".txt";
    eng::FileRead read = eng::readRegularFile(eng::Assets::fullPath(relative), kMaxTableBytes);
    if (!read.ok()) {
      // Nothing is decoded ahead for it: the scene still decodes each picture as it asks.
      eng::logOnce("plan " + eng::Assets::fullPath(relative),
                   "assets: the picture list %s is %s: its pictures are not decoded ahead",
                   relative.c_str(), read.problem.c_str());
      continue;
    }
    std::istringstream in(std::move(read.bytes));
    for (std::string line; std::getline(in, line);) {
      if (!line.empty()) paths.push_back(line);
    }
  }
  return paths;
}

std::vector<std::string> picturesAfterScene(const eng::Scene& scene) {
  // No stop means the scene is outside the circuit, which has no successor to plan for.
  const auto at = scenes::stopOf(scene);
  return at ? picturesAfter(*at) : std::vector<std::string>{};
}

}  // namespace app
