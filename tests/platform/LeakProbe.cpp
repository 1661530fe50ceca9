// A window's life in a few lines, for LeakCheckTest: SDL opens the system's
// video and D-Bus libraries as the game does, and closes them again. With
// --plant-a-leak it also loses a block of its own, which must fail the run.
#include <SDL.h>

#include <cstdio>
#include <cstring>

namespace {
char* volatile planted = nullptr;

// Not inlined, so the report names it.
[[gnu::noinline]] void plantLeak() {
  planted = new char[4096];
  planted[0] = 1;
  planted = nullptr;
}
}  // namespace

int main(int argc, char** argv) {
  const bool plant = argc > 1 && std::strcmp(argv[1], "--plant-a-leak") == 0;
  // As the game draws where there is no GPU: SDL's own pixels, no GL driver.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "probe: no video: %s\n", SDL_GetError());
    return 2;
  }
  SDL_Window* window = SDL_CreateWindow("probe", 0, 0, 96, 64, 0);
  if (window) {
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    for (int i = 0; i < 3; ++i) {
      SDL_Event e;
      while (SDL_PollEvent(&e)) {
      }
      if (renderer) {
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
      }
    }
    if (renderer) SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
  }
  SDL_Quit();
  if (plant) plantLeak();
  return 0;
}
