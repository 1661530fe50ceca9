#pragma once
// Watching a replay: the frames of the headless run shown in a real window,
// one each 1/60 s as the script was written for, with real sound. The script
// stays the only finger; closing the window (or Escape) ends the watch.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioPlayer.h"
#include "platform/sdl/GameWindow.h"
#include "platform/sdl/RendererChoice.h"
#include "platform/sdl/SdlRenderer.h"

namespace platform {

class ReplayWindow {
 public:
  // Null, with one log line, when no window can be made.
  static std::unique_ptr<ReplayWindow> open(const std::string& title, bool mute,
                                            RendererChoice renderer = RendererChoice::Automatic);
  // Prints the last scene's worst frame (each earlier one is printed when
  // its scene ends: "watch: NAME: worst frame MS ms (frame N), present P ms of
  // it; without the present MS ms (frame N)").
  ~ReplayWindow();

  // Shows the frame the game has just drawn once its 1/60 s has come. False
  // from the moment the viewer closes the window.
  bool showFrame();
  // Where the replay's sounds play: silent when muted or with no device.
  eng::AudioPlayer& speakers() { return *audio_; }
  std::uint64_t framesShown() const { return shown_; }
  SDL_Window* window() const { return window_->window(); }

 private:
  ReplayWindow(std::unique_ptr<GameWindow> window, bool mute);
  static double msSince(Uint64 start);
  // ms: the whole frame; presentMs: the part SDL_RenderPresent took (on a
  // software GL, the rasterising of the frame).
  void noteFrame(double ms, double presentMs);
  void reportWorstFrame() const;

  // Declared in the order they are made; the renderer's textures and the
  // audio device go before the window and SDL.
  std::unique_ptr<GameWindow> window_;
  SdlRenderer renderer_;
  std::unique_ptr<eng::AudioPlayer> audio_;
  Uint64 due_ = 0;  // when the next frame may show, in performance-counter ticks
  std::uint64_t shown_ = 0;
  bool closed_ = false;
  std::string scene_;  // the scene whose frames are being timed
  double worstMs_ = 0;
  double worstPresentMs_ = 0;
  std::uint64_t worstFrame_ = 0;
  double worstOwnMs_ = 0;  // the game's frame and the drawing calls, without the present
  std::uint64_t worstOwnFrame_ = 0;
};

}  // namespace platform
