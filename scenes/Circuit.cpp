/*
 * Keeps the ordered table of stops and works on it purely by row index. A class name becomes an
 * index through firstStopOf, nextStop advances it, and enterStop calls that row's create function.
 * The table is constant, so callers hold their own place.
 */
#include "scenes/Circuit.h"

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
#include "scenes/frame/SceneFactory.h"

namespace scenes {
namespace {
// Every chore also shows the pointing hand of the menu's table.
constexpr CircuitStop kCircuit[] = {
    {"MainScene", &createSceneAt<MainScene>, {"menu"}},
    {"LoadingScene", &createSceneAt<LoadingScene>, {"menu"}},  // opens the first half
    {"VegWash", &createSceneAt<VegWash>, {"vegwash-cow1", "menu"}},
    {"CowScence1", &createSceneAt<CowScence1>, {"vegwash-cow1", "menu"}},
    {"CowScene2", &createSceneAt<CowScene2>, {"cow2-horse", "menu"}},
    {"HorseScene", &createSceneAt<HorseScene>, {"cow2-horse", "vegwash-cow1"}},  // the cow's tools
    {"HenEggs", &createSceneAt<HenEggs>, {"hens", "menu"}},
    {"HenEggs2", &createSceneAt<HenEggs2>, {"hens", "menu"}},
    {"HenEggsIncubation", &createSceneAt<HenEggsIncubation>, {"hens", "menu"}},
    {"LoadingScene", &createSceneAt<LoadingScene>, {"menu"}},  // opens the second half
    {"BirdHouse", &createSceneAt<BirdHouse>, {"workshop", "menu"}},
    {"WheatFlour", &createSceneAt<WheatFlour>, {"workshop", "menu"}},
};
}  // namespace

std::span<const CircuitStop> circuit() {
  // The table has static storage, so the span stays valid after the call.
  return kCircuit;
}

Stop nextStop(Stop at) {
  // The remainder wraps the end: with twelve rows, 11 gives 12 % 12 = 0, MainScene.
  return (at + 1) % std::size(kCircuit);
}

std::optional<Stop> firstStopOf(std::string_view scene) {
  for (Stop at = 0; at < std::size(kCircuit); ++at) {
    // LoadingScene fills rows 1 and 9; this yields 1, never 9.
    if (kCircuit[at].scene == scene) return at;
  }
  return std::nullopt;
}

std::unique_ptr<eng::Scene> enterStop(const eng::SceneContext& context, Stop at) {
  // `at` must be a valid row; it is passed on because the scene's name alone cannot tell row 1
  // from row 9.
  return kCircuit[at].create(context, at);
}

}  // namespace scenes
