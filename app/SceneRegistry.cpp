#include "app/SceneRegistry.h"

#include "scenes/LoadingScene.h"
#include "scenes/MainScene.h"

namespace app {
namespace {
// In the order of the circuit.
constexpr SceneEntry kScenes[] = {
    {"MainScene", &MainScene::createScene},
    {"LoadingScene", &LoadingScene::createScene},
};
}  // namespace

std::span<const SceneEntry> allScenes() { return kScenes; }

const SceneEntry* findScene(std::string_view name) {
  for (const SceneEntry& e : kScenes) {
    if (e.name == name) return &e;
  }
  return nullptr;
}

}  // namespace app
