/*
 * Keeps a list of opened pads in step with SDL's device events and turns their back buttons into
 * key events. The constructor opens the pads already present; after that the owner has to pass
 * events to observe, which opens, closes or translates. Key events go to the caller's vector, not
 * into SDL's queue.
 */
#include "platform/sdl/GameControllers.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "platform/sdl/KeyPointer.h"

namespace platform {

GameControllers::GameControllers() {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    eng::log("gamepads: SDL's game controllers are not available: %s", SDL_GetError());
    return;
  }
  // Set only once the subsystem has started, so the destructor's quit matches a successful init
  // and open() does nothing after a failure.
  started_ = true;
  // SDL also announces these as added; open() takes each only once.
  for (int i = 0; i < SDL_NumJoysticks(); ++i) open(i);
}

GameControllers::~GameControllers() {
  // Pads are closed while the subsystem that provides them is still running.
  for (SDL_GameController* pad : open_) SDL_GameControllerClose(pad);
  if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void GameControllers::open(int deviceIndex) {
  if (!started_ || !SDL_IsGameController(deviceIndex)) return;
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  // A pad already open is skipped; opened again, it would sit in open_ twice while close() removes
  // a single entry.
  if (id >= 0 && SDL_GameControllerFromInstanceID(id) != nullptr) return;
  SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
  if (pad == nullptr) {
    eng::log("gamepads: cannot open pad %d: %s", deviceIndex, SDL_GetError());
    return;
  }
  open_.push_back(pad);
  eng::log("gamepads: %s ready",
           SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "a pad");
}

void GameControllers::close(SDL_JoystickID id) {
  auto it = std::find_if(open_.begin(), open_.end(), [id](SDL_GameController* pad) {
    return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == id;
  });
  // An id that matches no pad in the list is ignored.
  if (it == open_.end()) return;
  SDL_GameControllerClose(*it);
  open_.erase(it);
}

void GameControllers::observe(const SDL_Event& event, std::vector<SDL_Event>& out) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
      open(event.cdevice.which);  // a device index here
      return;
    case SDL_CONTROLLERDEVICEREMOVED:
      close(event.cdevice.which);  // an instance id here
      return;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      if (!isBackButton(padButtonOf(event.cbutton.button))) return;
      // Zeroed, so the fields not set below, such as repeat and the modifiers, read as a plain
      // first press.
      SDL_Event key{};
      const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
      key.type = down ? SDL_KEYDOWN : SDL_KEYUP;
      key.key.timestamp = event.cbutton.timestamp;
      key.key.state = down ? SDL_PRESSED : SDL_RELEASED;
      key.key.keysym.sym = SDLK_AC_BACK;
      key.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
      out.push_back(key);
      return;
    }
    default:
      return;
  }
}

}  // namespace platform
