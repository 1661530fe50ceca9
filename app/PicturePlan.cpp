#include "app/PicturePlan.h"

#include <array>
#include <fstream>

#include "engine/assets/Assets.h"
#include "scenes/LoadingScene.h"

namespace app {
namespace {
struct Successors {
  std::string_view scene;
  std::array<std::string_view, 2> tables;  // an empty name: no second table
};
// Where each scene leads (its next button's scene) and the tables that scene
// draws from; every chore also shows the pointing hand of the menu's table.
constexpr Successors kAfter[] = {
    {"MainScene", {"menu"}},                        // the loading screen
    {"VegWash", {"vegwash-cow1", "menu"}},          // the cow washing
    {"CowScence1", {"cow2-horse", "menu"}},         // the milking
    {"CowScene2", {"cow2-horse", "vegwash-cow1"}},  // the horse washing (the cow's tools)
    {"HorseScene", {"hens", "menu"}},               // the hen feeding
    {"HenEggs", {"hens", "menu"}},                  // the egg gathering
    {"HenEggs2", {"hens", "menu"}},                 // the hatching
    {"HenEggsIncubation", {"menu"}},                // the second loading screen
    {"BirdHouse", {"workshop", "menu"}},            // the flour mill
    {"WheatFlour", {"menu"}},                       // the title
};
constexpr std::array<std::string_view, 2> kFirstHalf{"vegwash-cow1", "menu"};
constexpr std::array<std::string_view, 2> kSecondHalf{"workshop", "menu"};
}  // namespace

std::span<const std::string_view> pictureTablesAfter(std::string_view sceneName) {
  // The loading screen leads to the first chore of the half it opens.
  if (sceneName == "LoadingScene") return LoadingScene::sceneNum == 2 ? kSecondHalf : kFirstHalf;
  for (const Successors& s : kAfter) {
    if (s.scene == sceneName) return s.tables;
  }
  return {};
}

std::vector<std::string> picturesAfter(std::string_view sceneName) {
  std::vector<std::string> paths;
  for (std::string_view table : pictureTablesAfter(sceneName)) {
    if (table.empty()) continue;
    std::ifstream in(eng::Assets::fullPath("pictures/" + std::string(table) + ".txt"));
    for (std::string line; std::getline(in, line);) {
      if (!line.empty()) paths.push_back(line);
    }
  }
  return paths;
}

}  // namespace app
