// What drawing a frame costs: the cow washing's frames (the busiest chore),
// played by its replay, each drawn through the game's SdlRenderer and through
// a plain SDL program copying the same textured quads (SDL_RenderCopyEx), on
// SDL's software renderer and on its accelerated one, all in one run. Prints
// each path's main-thread CPU per frame (p50, p99) and the ratio to the plain
// program. Needs an X display: run it under a private one,
//   xvfb-run -a -s "-screen 0 1280x1024x24" render_bench
#include <SDL.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "app/GameApplication.h"
#include "app/SceneRegistry.h"
#include "engine/assets/Assets.h"
#include "engine/core/Random.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneManager.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/sdl/SdlRenderer.h"

namespace {

// Counts only the calling thread's time on a processor. Waiting and the work of other threads,
// such as a driver's, show up in wallSeconds instead.
double threadCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double wallSeconds() {
  return static_cast<double>(SDL_GetPerformanceCounter()) /
         static_cast<double>(SDL_GetPerformanceFrequency());
}

// The yardstick: what a plain SDL program does to show the same pictures,
// one SDL_RenderCopyExF per quad with its angle, flip, tint and blend mode.
class PlainSdlCopies {
 public:
  explicit PlainSdlCopies(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~PlainSdlCopies() {
    // SDL textures belong to their renderer, so this object has to be destroyed before
    // SDL_DestroyRenderer is called.
    for (auto& [id, t] : textures_) SDL_DestroyTexture(t);
  }
  PlainSdlCopies(const PlainSdlCopies&) = delete;
  PlainSdlCopies& operator=(const PlainSdlCopies&) = delete;

  void draw(const eng::DrawList& list, eng::Size design) {
    const SDL_Color clear = platform::SdlRenderer::kClearColor;
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(renderer_);
    int outW = 0;
    int outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    // Scales design units to the renderer's real output pixels: a design 960 wide on an output of
    // 1920 gives 2.
    const float sx = static_cast<float>(outW) / design.width;
    const float sy = static_cast<float>(outH) / design.height;
    const auto& v = list.vertices();
    const auto& indices = list.indices();
    for (const eng::DrawBatch& batch : list.batches()) {
      const SDL_BlendMode mode =
          batch.blend == eng::BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
      // Null for a batch without a texture and also when the texture could not be made. Both cases
      // take the filled rectangle below.
      SDL_Texture* texture = batch.texture ? textureFor(*batch.texture) : nullptr;
      if (texture) SDL_SetTextureBlendMode(texture, mode);
      // Six indices make one quad of two triangles. A batch starting at index 12 with 12 indices
      // gives i = 12 and 18, and an incomplete group at the end is left out.
      for (std::uint32_t i = batch.firstIndex; i + 6 <= batch.firstIndex + batch.indexCount;
           i += 6) {
        // Relies on the draw list's layout: a quad's first index names its bottom left vertex, and
        // the bottom right, top right and top left follow it directly.
        const auto q = static_cast<std::size_t>(indices[i]);
        auto screen = [&](std::size_t k) {
          // Design coordinates grow upwards and SDL's grow downwards, so y is turned over: with a
          // height of 640 and a scale of 1, 480 becomes 160.
          return SDL_FPoint{v[k].position.x * sx, (design.height - v[k].position.y) * sy};
        };
        const SDL_FPoint bl = screen(q), br = screen(q + 1), tr = screen(q + 2), tl = screen(q + 3);
        // Lengths of the edges rather than differences of x and y, so a turned quad keeps its true
        // size.
        const float w = std::hypot(br.x - bl.x, br.y - bl.y);
        const float h = std::hypot(tl.x - bl.x, tl.y - bl.y);
        // The rectangle before any turning, centred on the middle of the quad's diagonal. SDL
        // turns it about its own centre when the centre argument is null, which puts the corners
        // back where the quad has them.
        const SDL_FRect dst{(bl.x + tr.x) / 2 - w / 2, (bl.y + tr.y) / 2 - h / 2, w, h};
        // One tint for the whole quad, taken from its first vertex, since SDL's colour and alpha
        // mods apply to a whole copy.
        const eng::Color4B c = v[q].color;
        if (!texture) {
          SDL_SetRenderDrawBlendMode(renderer_, mode);
          SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
          SDL_RenderFillRectF(renderer_, &dst);
          continue;
        }
        // The direction of the bottom edge in degrees. With y pointing down a positive angle is
        // clockwise, as SDL_RenderCopyExF expects.
        const double angle = std::atan2(br.y - bl.y, br.x - bl.x) * 180.0 / M_PI;
        // Upright, the top edge is the bottom edge turned a quarter anticlockwise.
        const bool mirroredUp = (tl.x - bl.x) * (br.y - bl.y) - (tl.y - bl.y) * (br.x - bl.x) < 0;
        const eng::Vec2 uv0 = v[q + 3].uv;  // top left
        const eng::Vec2 uv1 = v[q + 1].uv;  // bottom right
        const float tw = static_cast<float>(batch.texture->pixelWidth());
        const float th = static_cast<float>(batch.texture->pixelHeight());
        // SDL wants whole pixels and a positive size, so the smaller corner and the absolute
        // difference are used, rounded: u from 0.25 to 0.5 on a texture 64 wide gives x 16 and
        // width 16. The direction lost here comes back as a flip.
        const SDL_Rect src{static_cast<int>(std::lround(std::min(uv0.x, uv1.x) * tw)),
                           static_cast<int>(std::lround(std::min(uv0.y, uv1.y) * th)),
                           static_cast<int>(std::lround(std::fabs(uv1.x - uv0.x) * tw)),
                           static_cast<int>(std::lround(std::fabs(uv1.y - uv0.y) * th))};
        int flip = SDL_FLIP_NONE;
        if (uv1.x < uv0.x) flip ^= SDL_FLIP_HORIZONTAL;
        // A picture stored upside down on a mirrored quad comes out upright again, so only one of
        // the two calls for a flip.
        if ((uv1.y < uv0.y) != mirroredUp) flip ^= SDL_FLIP_VERTICAL;
        SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(texture, c.a);
        if (angle == 0.0 && flip == SDL_FLIP_NONE) {
          SDL_RenderCopyF(renderer_, texture, &src, &dst);
        } else {
          SDL_RenderCopyExF(renderer_, texture, &src, &dst, angle, nullptr,
                            static_cast<SDL_RendererFlip>(flip));
        }
      }
    }
  }

 private:
  // Makes each texture once per renderer and finds it again by its id. A failed creation is kept
  // as null too, so it is not tried again on every quad or frame.
  SDL_Texture* textureFor(const eng::Texture& t) {
    auto found = textures_.find(t.id());
    if (found != textures_.end()) return found->second;
    SDL_Texture* made =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                          t.pixelWidth(), t.pixelHeight());
    if (made) {
      // The pitch is in bytes: four for each RGBA pixel.
      SDL_UpdateTexture(made, nullptr, t.pixels().data(), t.pixelWidth() * 4);
      SDL_SetTextureScaleMode(made, SDL_ScaleModeLinear);
    }
    textures_.emplace(t.id(), made);
    return made;
  }

  SDL_Renderer* renderer_;
  std::unordered_map<std::uint64_t, SDL_Texture*> textures_;
};

struct Samples {
  std::vector<double> cpu, wall;  // seconds per frame
  void add(double c, double w) {
    cpu.push_back(c);
    wall.push_back(w);
  }
};

// Nearest rank, on a copy so the samples keep their order. With ten samples, 0.5 picks the fifth
// smallest and 0.99 the largest.
double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const auto at = static_cast<std::size_t>(std::ceil(p * static_cast<double>(v.size()))) - 1;
  return v[std::min(at, v.size() - 1)];
}

// One SDL renderer in its own window, drawn by the game and by the yardstick.
struct Path {
  std::string label;
  SDL_Window* window = nullptr;
  SDL_Renderer* sdl = nullptr;
  std::unique_ptr<platform::SdlRenderer> engine;
  std::unique_ptr<PlainSdlCopies> reference;
  Samples engineSamples, referenceSamples;

  template <class Draw>
  static void timed(Draw draw, SDL_Renderer* sdl, Samples* into) {
    const double c0 = threadCpuSeconds();
    const double w0 = wallSeconds();
    draw();
    // Presenting is part of the measured time because SDL may only queue the draw calls until
    // then. With a null target the frame is drawn but not recorded.
    SDL_RenderPresent(sdl);
    if (into) into->add(threadCpuSeconds() - c0, wallSeconds() - w0);
  }
  void drawEngine(const eng::DrawList& list, eng::Size design, bool measure) {
    timed([&] { engine->render(list, design); }, sdl, measure ? &engineSamples : nullptr);
  }
  void drawReference(const eng::DrawList& list, eng::Size design, bool measure) {
    timed([&] { reference->draw(list, design); }, sdl, measure ? &referenceSamples : nullptr);
  }
};

std::string glRendererName() {
  using GetString = const unsigned char* (*)(unsigned);
  // Looked up through SDL, so the program need not link to GL itself. The name can only be read
  // while a GL context is current, hence the call after the renderer is made.
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = getString ? getString(0x1F01 /* GL_RENDERER */) : nullptr;
  return name ? reinterpret_cast<const char*>(name) : "unknown GL";
}

bool openPath(Path& path, bool software, int w, int h) {
  path.window = SDL_CreateWindow(software ? "software" : "accelerated", 0, 0, w, h,
                                 software ? 0 : SDL_WINDOW_OPENGL);
  if (!path.window) return false;
  // Neither renderer is asked to wait for the display's refresh, which would otherwise swell the
  // wall times.
  path.sdl = SDL_CreateRenderer(path.window, -1,
                                software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED);
  if (!path.sdl) return false;
  SDL_RendererInfo info;
  SDL_GetRendererInfo(path.sdl, &info);
  path.label = info.name;
  // A test for the beginning of the name, so it takes in both "opengl" and "opengles2".
  if (std::string(info.name).rfind("opengl", 0) == 0) path.label += " on " + glRendererName();
  path.engine = std::make_unique<platform::SdlRenderer>(path.sdl);
  path.reference = std::make_unique<PlainSdlCopies>(path.sdl);
  return true;
}

struct Options {
  int width = 960;
  int height = 640;
  int every = 1;  // measure each Nth frame (the large sizes take long)
  std::string assets = BW_BENCH_ASSET_DIR;
  std::string replay = BW_BENCH_REPLAY;
  std::string scene = "CowScence1";
};

bool parse(int argc, char** argv, Options& o) {
  // Every option takes a value: a step of two.
  for (int i = 1; i < argc; i += 2) {
    const std::string a = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    if (!value) return false;
    if (a == "--size") {
      // Both numbers must be there and positive: "1920x1080" passes, "1920" does not.
      if (std::sscanf(value, "%dx%d", &o.width, &o.height) != 2 || o.width <= 0 || o.height <= 0)
        return false;
    } else if (a == "--every") {
      // atoi gives 0 for text that is no number, so the check below refuses that too. Zero must
      // not get through, as the frame counter is divided by this value.
      o.every = std::atoi(value);
      if (o.every <= 0) return false;
    } else if (a == "--assets") {
      o.assets = value;
    } else if (a == "--replay") {
      o.replay = value;
    } else if (a == "--scene") {
      o.scene = value;
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!parse(argc, argv, o)) {
    std::fprintf(stderr,
                 "usage: render_bench [--size WxH] [--every N] [--scene NAME] [--replay FILE] "
                 "[--assets DIR]\n");
    return 2;
  }
  if (!std::getenv("DISPLAY")) {
    std::fprintf(stderr,
                 "render_bench: no X display; run it under xvfb-run -a -s \"-screen 0 "
                 "1280x1024x24\" render_bench\n");
    return 2;
  }
  const app::SceneEntry* entry = app::findScene(o.scene);
  std::ifstream script(o.replay);
  if (!entry || !script) {
    std::fprintf(stderr, "render_bench: no scene %s or no replay %s\n", o.scene.c_str(),
                 o.replay.c_str());
    return 2;
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "render_bench: %s\n", SDL_GetError());
    return 1;
  }

  int status = 0;
  {
    // Lives in an inner block, so the application and the rest of the run are gone before
    // SDL_Quit.
    Path paths[2];
    if (!openPath(paths[0], true, o.width, o.height) ||
        !openPath(paths[1], false, o.width, o.height)) {
      std::fprintf(stderr, "render_bench: cannot open a window and renderer: %s\n", SDL_GetError());
      return 1;
    }

    eng::Assets::setRoot(o.assets);
    // A fixed seed, set before the start hook, gives every run the same random numbers.
    eng::seedRandom(7);
    GameApplication::setFirstSceneOverride(entry->create);
    brindlewick_start_hook(nullptr);
    std::unique_ptr<eng::Application> app(eng::Application::getInstance());

    std::unordered_set<std::uint64_t> uploaded;
    long frame = 0;
    platform::HeadlessOptions run;
    // The replay's screenshots go out of the way, not into the working directory.
    const auto shots = std::filesystem::temp_directory_path() / "render_bench-shots";
    std::filesystem::create_directories(shots);
    run.shotsDir = shots.string();
    run.onFrame = [&] {
      // The counter goes up for skipped frames too: with every set to 3, frames 0, 3 and 6 are
      // drawn and measured.
      if (frame++ % o.every != 0) return true;
      auto& manager = eng::SceneManager::instance();
      const eng::DrawList& list = manager.drawList();
      const eng::Size design = manager.getVisibleSize();
      // A picture's first upload is a scene change's cost, not a frame's.
      bool fresh = false;
      // Goes on after the first new texture, so that all of them are noted and one unmeasured
      // round below covers them together.
      for (const eng::DrawBatch& b : list.batches())
        if (b.texture && uploaded.insert(b.texture->id()).second) fresh = true;
      for (Path& p : paths) {
        // Both drawers on both renderers need this round, since each keeps textures of its own.
        // The frame is then drawn again and measured as usual.
        if (fresh) {
          p.drawEngine(list, design, false);
          p.drawReference(list, design, false);
        }
        // Taking turns at going first keeps a cache's warmth from favouring one.
        if (frame % 2 == 0) {
          p.drawEngine(list, design, true);
          p.drawReference(list, design, true);
        } else {
          p.drawReference(list, design, true);
          p.drawEngine(list, design, true);
        }
      }
      return true;
    };
    status = platform::runHeadless(run, *app, &script);
    eng::SceneManager::instance().reset();

    // Lets sizes be compared: 960x640 is 0.6144 megapixels, so a median of 3 ms comes out as about
    // 4883 us/MP.
    const double megapixels = static_cast<double>(o.width) * o.height / 1e6;
    std::printf("render_bench: %s, %zu frames measured at %dx%d (every %d of %ld)\n",
                o.scene.c_str(), paths[0].engineSamples.cpu.size(), o.width, o.height, o.every,
                frame);
    std::printf("main-thread CPU per frame, ms (wall p50 in brackets)\n");
    std::printf("%-44s %16s %16s %13s %11s\n", "renderer", "engine p50/p99", "plain SDL p50/p99",
                "ratio p50/p99", "engine us/MP");
    for (Path& p : paths) {
      const Samples& e = p.engineSamples;
      const Samples& r = p.referenceSamples;
      const double e50 = percentile(e.cpu, 0.5), e99 = percentile(e.cpu, 0.99);
      const double r50 = percentile(r.cpu, 0.5), r99 = percentile(r.cpu, 0.99);
      // The ratios divide one percentile by the other, not frame by frame. Above 1 the engine's
      // renderer costs more than the plain copies.
      std::printf("%-44s %7.2f/%-7.2f  %7.2f/%-7.2f  %5.2f/%-5.2f  %9.0f   [%.2f vs %.2f]\n",
                  p.label.c_str(), e50 * 1e3, e99 * 1e3, r50 * 1e3, r99 * 1e3, e50 / r50, e99 / r99,
                  e50 * 1e6 / megapixels, percentile(e.wall, 0.5) * 1e3,
                  percentile(r.wall, 0.5) * 1e3);
    }
    for (Path& p : paths) {
      // Both drawers work on the raw SDL renderer, so they go first, then the renderer, then its
      // window.
      p.engine.reset();
      p.reference.reset();
      SDL_DestroyRenderer(p.sdl);
      SDL_DestroyWindow(p.window);
    }
  }
  SDL_Quit();
  return status;
}
