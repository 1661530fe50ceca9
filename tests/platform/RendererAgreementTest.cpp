// The circuit looks the same whichever renderer draws it. The software
// rasteriser (what a machine without working GL gets, and what the
// screenshots use) copies upright pictures as blits and the rest as
// triangles; the accelerated renderer samples every quad. Every 30th frame of
// the whole circuit is drawn by both and compared pixel by pixel.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "engine/assets/Assets.h"
#include "engine/core/Random.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/headless/Offscreen.h"
#include "platform/sdl/SdlRenderer.h"
#include "tests/platform/PrivateXServer.h"

namespace {

constexpr int kW = 960;
constexpr int kH = 640;
constexpr int kEveryNthFrame = 30;
// A channel this far off is a pixel that differs, not a rounding of filters.
constexpr int kChannelTolerance = 48;
// Edges of scaled and sub-pixel-placed pictures round differently on the two
// paths, most of all under a burst of small moving sparkles (about 3.4% of
// the pixels and a mean error of 3.1 at worst); a misplaced, turned or
// garbled picture differs over far more than this.
constexpr double kMaxDifferingShare = 0.05;
constexpr double kMaxMeanChannelError = 4.0;

struct Difference {
  double differingShare = 0;
  double meanChannelError = 0;
};

Difference compare(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
  long differing = 0;
  double total = 0;
  for (std::size_t i = 0; i + 3 < a.size(); i += 4) {
    int worst = 0;
    for (std::size_t c = 0; c < 3; ++c) {
      const int d = std::abs(a[i + c] - b[i + c]);
      worst = std::max(worst, d);
      total += d;
    }
    differing += worst > kChannelTolerance;
  }
  const double pixels = static_cast<double>(a.size() / 4);
  return {static_cast<double>(differing) / pixels, total / (pixels * 3)};
}

class RendererAgreement : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { available_ = server_.startForSdl(); }
  static void TearDownTestSuite() { server_.stop(); }

  static inline testx::Xvfb server_;
  static inline bool available_ = false;
};

TEST_F(RendererAgreement, CircuitLooksTheSameInSoftwareAndAccelerated) {
  if (!available_) GTEST_SKIP() << "Xvfb is not installed: the accelerated renderer needs a window";
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  SDL_Window* window = SDL_CreateWindow("agreement", 0, 0, kW, kH, SDL_WINDOW_SHOWN);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  SDL_Renderer* gpu = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  if (!gpu) {
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    GTEST_SKIP() << "no accelerated renderer here: " << SDL_GetError();
  }
  SDL_RendererInfo info;
  SDL_GetRendererInfo(gpu, &info);
  std::printf("accelerated renderer: %s\n", info.name);

  std::ifstream script(BW_CIRCUIT_SCRIPT);
  ASSERT_TRUE(script) << BW_CIRCUIT_SCRIPT;
  eng::Assets::setRoot(BW_TEST_ASSET_DIR);
  eng::seedRandom(7);
  brindlewick_start_hook(nullptr);
  std::unique_ptr<eng::Application> app(eng::Application::getInstance());

  int compared = 0;
  Difference worst;
  std::string worstAt;
  {
    platform::SdlRenderer accelerated(gpu);
    platform::Offscreen software(kW, kH);
    std::vector<std::uint8_t> shown(static_cast<std::size_t>(kW) * kH * 4);
    long frame = 0;
    platform::HeadlessOptions options;
    options.shotsDir = BW_AGREEMENT_OUT "/circuit-shots";
    options.onFrame = [&] {
      if (++frame % kEveryNthFrame != 0) return true;
      auto& manager = eng::SceneManager::instance();
      software.render(manager.drawList(), manager.getVisibleSize());
      accelerated.render(manager.drawList(), manager.getVisibleSize());
      EXPECT_EQ(SDL_RenderReadPixels(gpu, nullptr, SDL_PIXELFORMAT_RGBA32, shown.data(), kW * 4), 0)
          << SDL_GetError();
      SDL_RenderPresent(gpu);
      const Difference d = compare(software.image().rgba, shown);
      ++compared;
      if (d.differingShare > worst.differingShare || d.meanChannelError > worst.meanChannelError) {
        worst = {std::max(d.differingShare, worst.differingShare),
                 std::max(d.meanChannelError, worst.meanChannelError)};
        eng::Scene* s = manager.getRunningScene();
        worstAt = "frame " + std::to_string(frame) + " of " + (s ? s->getName() : "?");
        // The worst pair is kept for looking at.
        software.savePng(BW_AGREEMENT_OUT "/worst-software.png");
        eng::writePngFile(BW_AGREEMENT_OUT "/worst-accelerated.png", eng::Image{kW, kH, shown});
      }
      EXPECT_LE(d.differingShare, kMaxDifferingShare) << "frame " << frame;
      EXPECT_LE(d.meanChannelError, kMaxMeanChannelError) << "frame " << frame;
      return true;
    };
    EXPECT_EQ(platform::runHeadless(options, *app, &script), 0);
    eng::SceneManager::instance().reset();  // its textures go before the renderers
  }
  std::printf("%d frames compared; worst: %.3f%% of pixels differ, mean channel error %.2f (%s)\n",
              compared, worst.differingShare * 100, worst.meanChannelError, worstAt.c_str());
  EXPECT_GT(compared, 100);
  SDL_DestroyRenderer(gpu);
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
