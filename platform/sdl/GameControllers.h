#pragma once
// Game controllers, through SDL's game controller API: every pad plugged in
// before the game starts or while it runs is opened, one pulled out is
// closed. A pad's B or Back button is the back key. What the stick, the
// d-pad and A do is the pointer's (KeyPointer).
#include <SDL.h>

#include <cstddef>
#include <vector>

namespace platform {

class GameControllers {
 public:
  GameControllers();  // starts SDL's controller subsystem and opens what is plugged in
  ~GameControllers();
  GameControllers(const GameControllers&) = delete;
  GameControllers& operator=(const GameControllers&) = delete;

  // Follows pads coming and going; appends the back key's press and release
  // (SDLK_AC_BACK, as a keyboard's) for B and Back.
  void observe(const SDL_Event& event, std::vector<SDL_Event>& out);
  std::size_t openCount() const { return open_.size(); }

 private:
  void open(int deviceIndex);
  void close(SDL_JoystickID id);

  bool started_ = false;
  std::vector<SDL_GameController*> open_;
};

}  // namespace platform
