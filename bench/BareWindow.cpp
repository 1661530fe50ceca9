// The yardstick for the game's start: a bare SDL program that opens a
// 960 × 640 window, presents one cleared frame and says when, counted from
// the process's start as idle_bench counts the game's first picture.
// Needs an X display: xvfb-run -a -s "-screen 0 1280x1024x24" bare_window
#include <SDL.h>

#include <cstdio>

#include "bench/ProcessClock.h"

int main() {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                        960, 640, SDL_WINDOW_SHOWN);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
  if (!renderer) {
    std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
    SDL_Quit();
    return 1;
  }
  SDL_SetRenderDrawColor(renderer, 40, 40, 40, 255);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  const double firstPicture = bench::secondsSinceProcessStart();
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer, &info);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  std::printf("bare_window: %s renderer: first picture drawn %.0f ms after the process started\n",
              info.name ? info.name : "?", firstPicture * 1e3);
  return 0;
}
