// How long one frame of a busy scene takes, and how many heap allocations it
// makes once warm (the promise is none).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/actions/Actions.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Sprite.h"

namespace {
// Counts for the whole process, whichever thread allocates; relaxed order is enough because only
// the total matters.
std::atomic<long> g_allocations{0};
}

// Replaces the global operator new; the standard array form forwards here, so vectors and arrays
// count too. A request for zero bytes becomes one, since malloc(0) may return null without having
// failed.
void* operator new(std::size_t n) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace {

void buildScene(int sprites) {
  using namespace eng;
  auto& sm = SceneManager::instance();
  // Each benchmark size starts without the scene of the run before.
  sm.reset();
  auto scene = Scene::create(SceneManager::instance().context());
  auto* layer = scene->addChild(std::make_unique<Layer>(SceneManager::instance().context()), 0);
  auto texA = std::make_shared<Texture>("a", 64, 64, std::vector<std::uint8_t>(64 * 64 * 4, 200));
  auto texB = std::make_shared<Texture>("b", 64, 64, std::vector<std::uint8_t>(64 * 64 * 4, 100));
  for (int i = 0; i < sprites; ++i) {
    auto s = std::make_unique<Sprite>();
    s->setTexture(i % 10 == 0 ? texB : texA, {0, 0, 64, 64});
    // Thirty to a row, by integer division: sprite 65 stands at (160, 40).
    s->setPosition(static_cast<float>(i % 30) * 32, static_cast<float>(i / 30) * 20);
    // The layer owns the sprite from here; raw only reaches it to start its actions.
    auto* raw = layer->addChild(std::move(s), i % 3);
    raw->runAction(repeatForever(seq(scaleTo(0.3, 1.2f), scaleTo(0.3, 1.0f))));
    raw->runAction(repeatForever(seq(rotateTo(1, 5), rotateTo(1, -5), callFunc([] {}))));
  }
  ParticleConfig burst;
  burst.maxParticles = 200;
  burst.emissionRate = 400;
  auto* ps = layer->addChild(std::make_unique<ParticleSystem>(burst), 20);
  ps->setPosition(480, 320);
  layer->schedule([](float) {}, 0.01f);
  sm.runWithScene(std::move(scene));
  // Two simulated seconds, so the 0.6 s scaling loop and the 2 s turning loop have each come round
  // before counting begins.
  for (int i = 0; i < 120; ++i) sm.frame(1.0 / 60);  // warm: buffers at their size
}

void BM_Frame(benchmark::State& state) {
  buildScene(static_cast<int>(state.range(0)));
  auto& sm = eng::SceneManager::instance();
  long allocations = 0;
  long frames = 0;
  for (auto _ : state) {
    // Read right around the frame, so allocations by the benchmark's own loop stay out.
    const long before = g_allocations.load();
    sm.frame(1.0 / 60);
    allocations += g_allocations.load() - before;
    ++frames;
  }
  // An average: one allocation in 1000 frames shows as 0.001, not zero.
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocations) / static_cast<double>(frames);
  // The last frame's quads, read before reset.
  state.counters["quads"] = static_cast<double>(sm.drawList().quadCount());
  sm.reset();
}
BENCHMARK(BM_Frame)->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
