/*
 * Keeps a fixed table of scene names with the functions that create them. Finding an entry creates
 * no scene; that happens when its create is called. The picture plan and the kept settings use the
 * same names, so a rename has to reach them too.
 */
#include "app/SceneRegistry.h"

#include "scenes/BirdHouse.h"
#include "scenes/CowScence1.h"
#include "scenes/CowScene2.h"
#include "scenes/HenEggs.h"
#include "scenes/HenEggs2.h"
#include "scenes/HenEggsIncubation.h"
#include "scenes/HorseScene.h"
#include "scenes/LoadingScene.h"
#include "scenes/MainScene.h"
#include "scenes/VegWash.h"
#include "scenes/WheatFlour.h"

namespace app {
namespace {
// In the order of the circuit.
constexpr SceneEntry kScenes[] = {
    {"MainScene", &MainScene::createScene},
    {"LoadingScene", &LoadingScene::createScene},
    {"VegWash", &VegWash::createScene},
    {"CowScence1", &CowScence1::createScene},
    {"CowScene2", &CowScene2::createScene},
    {"HorseScene", &HorseScene::createScene},
    {"HenEggs", &HenEggs::createScene},
    {"HenEggs2", &HenEggs2::createScene},
    {"HenEggsIncubation", &HenEggsIncubation::createScene},
    {"BirdHouse", &BirdHouse::createScene},
    {"WheatFlour", &WheatFlour::createScene},
};
}  // namespace

std::span<const SceneEntry> allScenes() {
  // The span points into a constant table that lasts as long as the program.
  return kScenes;
}

const SceneEntry* findScene(std::string_view name) {
  // The match is exact, case included: "vegwash" finds nothing.
  for (const SceneEntry& e : kScenes) {
    if (e.name == name) return &e;
  }
  return nullptr;
}

}  // namespace app
