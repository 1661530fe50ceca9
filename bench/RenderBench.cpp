// What drawing a frame costs: the cow washing's frames (the busiest chore),
// played by its replay, each drawn in one run by the game's SdlRenderer (every
// frame whole, and as the game's window draws it: in software only what
// changed) and by the best plain SDL program for the same quads, on SDL's
// software renderer and on its accelerated one, each side in its own window.
// Prints wall time per frame (drawing, present, and on GL the rasteriser's
// finish), p50 and p99, and the ratio to the plain program. Needs an X display
// with room for five windows side by side:
//   xvfb-run -a -s "-screen 0 2880x1280x24" render_bench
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
#include "platform/sdl/WindowLoop.h"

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

// The yardstick: the best a plain SDL program does to show the same pictures.
// In software an upright quad of one colour is a copy (SDL_RenderCopyF, a
// blit) and every other quad is its two triangles, gathered into one
// SDL_RenderGeometry call for each run between copies; on the accelerated
// renderer every quad is triangles, one call a batch.
class PlainSdlFrame {
 public:
  PlainSdlFrame(SDL_Renderer* renderer, bool software) : renderer_(renderer), software_(software) {}
  ~PlainSdlFrame() {
    for (auto& [id, t] : textures_) SDL_DestroyTexture(t);
  }
  PlainSdlFrame(const PlainSdlFrame&) = delete;
  PlainSdlFrame& operator=(const PlainSdlFrame&) = delete;

  void draw(const eng::DrawList& list, eng::Size design) {
    const SDL_Color clear = platform::SdlRenderer::kClearColor;
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(renderer_);
    int outW = 0;
    int outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    const float sx = static_cast<float>(outW) / design.width;
    const float sy = static_cast<float>(outH) / design.height;
    const auto& v = list.vertices();
    const auto& indices = list.indices();
    for (const eng::DrawBatch& batch : list.batches()) {
      const SDL_BlendMode mode =
          batch.blend == eng::BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
      SDL_Texture* texture = batch.texture ? textureFor(*batch.texture) : nullptr;
      if (texture) {
        SDL_SetTextureBlendMode(texture, mode);
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
      }
      SDL_SetRenderDrawBlendMode(renderer_, mode);
      runVertices_.clear();
      runIndices_.clear();
      for (std::uint32_t i = batch.firstIndex; i + 6 <= batch.firstIndex + batch.indexCount;
           i += 6) {
        const auto q = static_cast<std::size_t>(indices[i]);
        SDL_Vertex c[4];  // BL, BR, TR, TL on the screen
        for (std::size_t k = 0; k < 4; ++k) {
          const eng::DrawVertex& d = v[q + k];
          c[k] = SDL_Vertex{SDL_FPoint{d.position.x * sx, (design.height - d.position.y) * sy},
                            SDL_Color{d.color.r, d.color.g, d.color.b, d.color.a},
                            SDL_FPoint{d.uv.x, d.uv.y}};
        }
        if (software_ && upright(c)) {
          flushRun(texture);
          copy(texture, batch.texture, c);
          continue;
        }
        const auto base = static_cast<int>(runVertices_.size());
        runVertices_.insert(runVertices_.end(), c, c + 4);
        for (int k : {0, 1, 2, 0, 2, 3}) runIndices_.push_back(base + k);
      }
      flushRun(texture);
    }
  }

 private:
  static bool upright(const SDL_Vertex* c) {
    const SDL_Vertex &bl = c[0], &br = c[1], &tr = c[2], &tl = c[3];
    auto same = [](SDL_Color a, SDL_Color b) {
      return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
    };
    return bl.position.y == br.position.y && tl.position.y == tr.position.y &&
           bl.position.x == tl.position.x && br.position.x == tr.position.x &&
           bl.position.x < br.position.x && tl.position.y < bl.position.y &&
           bl.tex_coord.y == br.tex_coord.y && tl.tex_coord.y == tr.tex_coord.y &&
           bl.tex_coord.x == tl.tex_coord.x && br.tex_coord.x == tr.tex_coord.x &&
           bl.tex_coord.x < br.tex_coord.x && tl.tex_coord.y < bl.tex_coord.y &&
           same(bl.color, br.color) && same(bl.color, tr.color) && same(bl.color, tl.color);
  }

  void copy(SDL_Texture* texture, const eng::Texture* picture, const SDL_Vertex* c) {
    const SDL_Vertex &br = c[1], &tl = c[3];
    const SDL_FRect dst{tl.position.x, tl.position.y, br.position.x - tl.position.x,
                        br.position.y - tl.position.y};
    const SDL_Color k = tl.color;
    if (!texture) {
      SDL_SetRenderDrawColor(renderer_, k.r, k.g, k.b, k.a);
      SDL_RenderFillRectF(renderer_, &dst);
      return;
    }
    const float tw = static_cast<float>(picture->pixelWidth());
    const float th = static_cast<float>(picture->pixelHeight());
    const SDL_Rect src{static_cast<int>(std::lround(tl.tex_coord.x * tw)),
                       static_cast<int>(std::lround(tl.tex_coord.y * th)),
                       static_cast<int>(std::lround((br.tex_coord.x - tl.tex_coord.x) * tw)),
                       static_cast<int>(std::lround((br.tex_coord.y - tl.tex_coord.y) * th))};
    SDL_SetTextureColorMod(texture, k.r, k.g, k.b);
    SDL_SetTextureAlphaMod(texture, k.a);
    SDL_RenderCopyF(renderer_, texture, &src, &dst);
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
  }

  void flushRun(SDL_Texture* texture) {
    if (runIndices_.empty()) return;
    SDL_RenderGeometry(renderer_, texture, runVertices_.data(),
                       static_cast<int>(runVertices_.size()), runIndices_.data(),
                       static_cast<int>(runIndices_.size()));
    runVertices_.clear();
    runIndices_.clear();
  }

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
  bool software_;
  std::unordered_map<std::uint64_t, SDL_Texture*> textures_;
  std::vector<SDL_Vertex> runVertices_;
  std::vector<int> runIndices_;
};

struct Samples {
  std::vector<double> wall, cpu;  // seconds per frame
};

// Nearest rank, on a copy so the samples keep their order. With ten samples, 0.5 picks the fifth
// smallest and 0.99 the largest.
double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const auto at = static_cast<std::size_t>(std::ceil(p * static_cast<double>(v.size()))) - 1;
  return v[std::min(at, v.size() - 1)];
}

using GlFinish = void (*)();

// One window and SDL renderer, drawn by one side only: the engine drawing
// every frame whole, the engine drawing as the game's window does (in
// software, only what changed), or the plain program.
struct Side {
  enum Kind { EngineWhole, EngineAsTheWindow, Plain } kind = EngineWhole;
  bool software = true;
  std::string label;
  SDL_Window* window = nullptr;
  SDL_Renderer* sdl = nullptr;
  std::unique_ptr<platform::SdlRenderer> engine;
  std::unique_ptr<PlainSdlFrame> plain;
  GlFinish finish = nullptr;  // the GL rasteriser's work is counted: wait for it
  Samples samples;

  void draw(const eng::DrawList& list, eng::Size design, bool measure) {
    const double c0 = threadCpuSeconds();
    const double w0 = wallSeconds();
    if (kind == Plain) {
      plain->draw(list, design);
      SDL_RenderPresent(sdl);
    } else if (kind == EngineWhole) {
      engine->render(list, design);
      SDL_RenderPresent(sdl);
    } else {
      engine->renderChanged({&list}, design);
      engine->present();
    }
    if (finish) finish();
    if (!measure) return;
    samples.wall.push_back(wallSeconds() - w0);
    samples.cpu.push_back(threadCpuSeconds() - c0);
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

// Windows side by side where the screen has room, so none hides another's
// pixels from the X server.
bool openSide(Side& side, int place, int w, int h) {
  SDL_Rect screen{0, 0, w, h};
  SDL_GetDisplayBounds(0, &screen);
  const int across = std::max(1, screen.w / w);
  const int x = (place % across) * w;
  const int y = (place / across) * h;
  side.window = SDL_CreateWindow(side.software ? "software" : "accelerated", x, y, w, h,
                                 side.software ? 0 : SDL_WINDOW_OPENGL);
  if (!side.window) return false;
  if (side.software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  side.sdl = SDL_CreateRenderer(side.window, -1,
                                side.software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED);
  if (!side.sdl) return false;
  SDL_RendererInfo info;
  SDL_GetRendererInfo(side.sdl, &info);
  side.label = info.name;
  if (std::string(info.name).rfind("opengl", 0) == 0) {
    side.label += " on " + glRendererName();
    side.finish = reinterpret_cast<GlFinish>(SDL_GL_GetProcAddress("glFinish"));
  }
  if (side.kind == Side::Plain)
    side.plain = std::make_unique<PlainSdlFrame>(side.sdl, side.software);
  else
    side.engine = std::make_unique<platform::SdlRenderer>(side.sdl);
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
                 "2880x1280x24\" render_bench\n");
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
    const std::pair<Side::Kind, bool> kinds[] = {{Side::EngineWhole, true},
                                                 {Side::EngineAsTheWindow, true},
                                                 {Side::Plain, true},
                                                 {Side::EngineWhole, false},
                                                 {Side::Plain, false}};
    std::vector<Side> sides(std::size(kinds));
    for (std::size_t i = 0; i < sides.size(); ++i) {
      sides[i].kind = kinds[i].first;
      sides[i].software = kinds[i].second;
    }
    for (std::size_t i = 0; i < sides.size(); ++i) {
      if (!openSide(sides[i], static_cast<int>(i), o.width, o.height)) {
        std::fprintf(stderr, "render_bench: cannot open a window and renderer: %s\n",
                     SDL_GetError());
        return 1;
      }
    }
    // The pictures the game's window would draw at this size (the 2× set from 1.5×).
    platform::pickPictureSet(sides[0].sdl);

    eng::Assets::setRoot(o.assets);
    eng::seedRandom(7);
    GameApplication::setFirstSceneOverride(entry->create);
    brindlewick_start_hook(nullptr);
    std::unique_ptr<eng::Application> app(eng::Application::getInstance());

    std::unordered_set<std::uint64_t> uploaded;
    long frame = 0;
    long measured = 0;
    platform::HeadlessOptions run;
    // The replay's screenshots go out of the way, not into the working directory.
    const auto shots = std::filesystem::temp_directory_path() / "render_bench-shots";
    std::filesystem::create_directories(shots);
    run.shotsDir = shots.string();
    run.onFrame = [&] {
      if (frame++ % o.every != 0) return true;
      auto& manager = eng::SceneManager::instance();
      const eng::DrawList& list = manager.drawList();
      const eng::Size design = manager.getVisibleSize();
      // A picture's first upload is a scene change's cost, not a frame's:
      // a frame that brings one is drawn untimed (the window uploads ahead).
      bool fresh = false;
      for (const eng::DrawBatch& b : list.batches())
        if (b.texture && uploaded.insert(b.texture->id()).second) fresh = true;
      // Each frame starts with another side, so none is always first or last.
      ++measured;
      for (std::size_t k = 0; k < sides.size(); ++k)
        sides[(k + static_cast<std::size_t>(measured)) % sides.size()].draw(list, design, !fresh);
      return true;
    };
    status = platform::runHeadless(run, *app, &script);
    eng::SceneManager::instance().reset();

    const double megapixels = static_cast<double>(o.width) * o.height / 1e6;
    std::printf("render_bench: %s at %dx%d, %d× pictures, %zu frames measured (every %d of %ld)\n",
                o.scene.c_str(), o.width, o.height, eng::Assets::density(),
                sides[0].samples.wall.size(), o.every, frame);
    std::printf("wall time per frame, drawing and present with the rasteriser, ms\n");
    std::printf("%-46s %-24s %15s %13s %11s %9s\n", "renderer", "side", "wall p50/p99",
                "ratio p50/p99", "p50 ms/MP", "CPU p50");
    for (const Side& s : sides) {
      const Side* plain = nullptr;
      for (const Side& p : sides)
        if (p.kind == Side::Plain && p.software == s.software) plain = &p;
      const double w50 = percentile(s.samples.wall, 0.5), w99 = percentile(s.samples.wall, 0.99);
      const double p50 = percentile(plain->samples.wall, 0.5);
      const double p99 = percentile(plain->samples.wall, 0.99);
      const char* side = s.kind == Side::Plain         ? "plain SDL"
                         : s.kind == Side::EngineWhole ? "engine, whole frames"
                                                       : "engine, as the window";
      std::printf("%-46s %-24s %7.2f/%-7.2f  %5.2f/%-5.2f  %9.2f  %8.2f\n", s.label.c_str(), side,
                  w50 * 1e3, w99 * 1e3, w50 / p50, w99 / p99, w50 * 1e3 / megapixels,
                  percentile(s.samples.cpu, 0.5) * 1e3);
    }
    for (Side& s : sides) {
      s.engine.reset();
      s.plain.reset();
      SDL_DestroyRenderer(s.sdl);
      SDL_DestroyWindow(s.window);
    }
  }
  SDL_Quit();
  return status;
}
