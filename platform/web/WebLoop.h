#pragma once
// The game in the page: the canvas fills the window with the 960 x 640
// picture letterboxed in it, frames come from the browser's animation frames,
// touches and the mouse are the finger, Escape and the browser's Back are the
// back key, and a hidden page is the game's background.
#include <functional>

#include "engine/Application.h"
#include "platform/access/PointerSwitches.h"
#include "platform/access/StepPlayer.h"
#include "platform/web/WebOverlay.h"

namespace platform {

struct WebOptions {
  bool mute = false;
  // One-button mode's player, as the window's: while the mode is on, Space,
  // Enter or a pad's A plays the step the game shows, its touches taking the
  // glove's road. Without a player the mode cannot come on.
  StepPlayer* stepPlayer = nullptr;
  // Told the pointer's switches once they work (before the launch).
  std::function<void(PointerSwitches*)> onPointerReady;
};

// Gives the engine a view and an audio player, launches the application and
// hands the loop to the browser; returns at once (the page keeps running).
// False when there is no WebGL or the launch fails.
bool startWebGame(const WebOptions& options, eng::Application& app, WebOverlay* overlay);

}  // namespace platform
