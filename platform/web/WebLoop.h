#pragma once
// The game in the page: the canvas fills the window with the 960 x 640
// picture letterboxed in it, frames come from the browser's animation frames,
// touches and the mouse are the finger, Escape and the browser's Back are the
// back key, and a hidden page is the game's background.
#include "engine/Application.h"
#include "platform/web/WebOverlay.h"

namespace platform {

struct WebOptions {
  bool mute = false;
};

// Gives the engine a view and an audio player, launches the application and
// hands the loop to the browser; returns at once (the page keeps running).
// False when there is no WebGL or the launch fails.
bool startWebGame(const WebOptions& options, eng::Application& app, WebOverlay* overlay);

}  // namespace platform
