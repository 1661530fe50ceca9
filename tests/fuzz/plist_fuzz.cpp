// The property-list reader and the two loaders behind it: a particle emitter
// (which then runs and draws) and a sprite sheet.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "engine/assets/Plist.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/particles/ParticleConfig.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "tests/fuzz/FuzzAssets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quietEngine();
  const auto root = eng::readPlistMemory(reinterpret_cast<const char*>(data), size);
  if (!root) return 0;
  std::string refused;
  const eng::ParticleConfig config = eng::ParticleConfig::fromPlist(*root, &refused);
  if (config.maxParticles < 0 || config.maxParticles > 2000) std::abort();
  auto scene = eng::Scene::create(eng::SceneManager::instance().context());
  auto* system = scene->addChild(std::make_unique<eng::ParticleSystem>(config), 0);
  system->resetSystem();
  for (int i = 0; i < 8; ++i) system->updateParticles(1.0 / 60);
  eng::DrawList list;
  scene->visit(list, eng::Affine::identity());
  for (const auto& v : list.vertices())
    if (!std::isfinite(v.position.x) || !std::isfinite(v.position.y)) std::abort();
  eng::SpriteFrameCache::addSpriteFrames(*root, "fuzzed.plist");
  eng::SpriteFrameCache::clear();
  eng::Assets::clearTextureCache();  // each fuzzed texture name would stay cached
  return 0;
}
