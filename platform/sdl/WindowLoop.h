#pragma once
// The desktop game: a real window, the mouse (or a touch) as the finger, real
// time, real sound. Runs until the window closes or the game asks to end.
#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/core/DesignSize.h"
#include "platform/access/PointerSwitches.h"
#include "platform/access/StepPlayer.h"
#include "platform/sdl/RendererChoice.h"
#include "platform/sdl/WindowOverlay.h"

namespace platform {

class SoundSwitches;

struct WindowOptions {
  // Points: the design area, one point a unit.
  int width = static_cast<int>(eng::kDesignSize.width);
  int height = static_cast<int>(eng::kDesignSize.height);
  std::string title = "Brindlewick Farm";
  std::string icon = "icon/brindlewick.png";  // asset path
  bool fullscreen = false;
  bool mute = false;
  // The key pointer's glove half as big again, shown from the start and
  // following the mouse too.
  bool largerPointer = false;
  // One-button mode, while on: Space, Enter or a pad's A plays the step the
  // game shows through `stepPlayer`, its touches taking the pointer's road
  // (the glove shows them). Without a player it cannot come on.
  StepPlayer* stepPlayer = nullptr;
  bool oneButton = false;
  // Automatic: the GPU's renderer, or SDL's software one where the GPU is
  // emulated on the CPU (see RendererChoice.h).
  RendererChoice renderer = RendererChoice::Automatic;
  // Sees each finished frame before it is presented, while the back buffer
  // still holds it (SDL_RenderReadPixels reads it). For tests and tools.
  std::function<void(SDL_Window*, SDL_Renderer*)> onFrameDrawn;
  // Told once the sound is ready, before the launch: the switches every
  // sound of the game passes through, for the settings to set.
  std::function<void(SoundSwitches&)> onSoundReady;
  // Told the pointer's switches once they work (before the launch), and null
  // once they are gone (the loop has ended).
  std::function<void(PointerSwitches*)> onPointerReady;
  // A still picture is drawn once; while a hook watches, every frame is drawn
  // unless this is false (then the hook sees only the frames really drawn).
  bool hookSeesEveryFrame = true;
  // Asked when the window's close is pressed: false keeps the game running
  // (the host asks its gate instead). Unset, the window closes. A signal's
  // quit (SIGTERM, Ctrl-C) is never asked: it always ends the game.
  std::function<bool()> mayClose;
  // While this says true the window fills the screen: the full-screen keys
  // do nothing and a window that left full screen is put back.
  std::function<bool()> holdsFullscreen;
};

// Longest step of the game clock: a stall (a dragged window, a debugger)
// must not fling every action to its end.
inline constexpr double kMaxFrameSeconds = 0.1;

// From this many pixels a design unit on, the window draws the crisp (2×)
// pictures: past it the plain set would be stretched visibly soft.
inline constexpr float kCrispFromScale = 1.5f;
// Picks the picture set for the renderer's real output size (pixels).
void pickPictureSet(SDL_Renderer* renderer);

// Gives the engine a view and an audio player, launches the application and
// runs the loop. Overlays see input before the game (in order; one that
// consumes an event ends its journey) and draw over it. The arrow keys and
// game controllers move a pointer whose mouse events take the same road,
// drawn over everything. Returns 0 after a
// normal end, 1 when the window cannot be made or the launch fails.
int runWindow(const WindowOptions& options, eng::Application& app,
              std::vector<WindowOverlay*> overlays);

}  // namespace platform
