#include "app/PicturePlan.h"

#include <array>
#include <fstream>

#include "engine/assets/Assets.h"
#include "scenes/LoadingScene.h"

namespace app {
namespace {
struct Successors {
  std::string_view scene;
  std::array<std::string_view, 1> tables;
};
// Where each scene leads: its next button's scene and the tables that scene draws from.
constexpr Successors kAfter[] = {
    {"MainScene", {"menu"}},             // the loading screen
    {"VegWash", {"vegwash-cow1"}},       // the cow washing
    {"CowScence1", {"cow2-horse"}},      // the milking
    {"CowScene2", {"cow2-horse"}},       // the horse washing
    {"HorseScene", {"hens"}},            // the hen feeding
    {"HenEggs", {"hens"}},               // the egg gathering
    {"HenEggs2", {"hens"}},              // the hatching
    {"HenEggsIncubation", {"menu"}},     // the second loading screen
    {"BirdHouse", {"workshop"}},         // the flour mill
    {"WheatFlour", {"menu"}},            // the title
};
constexpr std::array<std::string_view, 1> kFirstHalf{"vegwash-cow1"};
constexpr std::array<std::string_view, 1> kSecondHalf{"workshop"};
}  // namespace

std::span<const std::string_view> pictureTablesAfter(std::string_view sceneName) {
  // The loading screen leads to the first chore of the half it opens.
  if (sceneName == "LoadingScene") return LoadingScene::sceneNum == 2 ? kSecondHalf : kFirstHalf;
  for (const Successors& s : kAfter) {
    if (s.scene == sceneName) return s.tables;
  }
  return {};
}

std::vector<std::string> picturesAfter(const std::string& sceneName) {
  std::vector<std::string> paths;
  for (std::string_view table : pictureTablesAfter(sceneName)) {
    std::ifstream in(eng::Assets::fullPath("pictures/" + std::string(table) + ".txt"));
    for (std::string line; std::getline(in, line);) {
      if (!line.empty()) paths.push_back(line);
    }
  }
  return paths;
}

}  // namespace app
