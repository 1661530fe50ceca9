#pragma once
// What the desktop game plays with now: the settings the grown-ups' corner
// keeps, with this run's command-line options over them (an option holds for
// its run whatever the corner says, and is never kept, as --mute). Each
// change reaches the sound, the window's pointer and the scenes at once.
#include "bridge/PlayerSettings.h"

namespace platform {
class PointerSwitches;
class SoundSwitches;
}  // namespace platform

namespace app {

class AppliedSettings {
 public:
  // What this run's options turn on.
  struct ThisRun {
    bool oneButton = false;
    bool largerPointer = false;
    bool reducedMotion = false;
  };

  explicit AppliedSettings(ThisRun options) : options_(options) {}

  // The window's switches as they come (null once they are gone); what is
  // kept is applied to them at once.
  void soundReady(platform::SoundSwitches* sound, const bridge::PlayerSettings& kept);
  void pointerReady(platform::PointerSwitches* pointer, const bridge::PlayerSettings& kept);
  // Reduced motion holds for the pulses and rocking that start from now on:
  // one already running keeps its swing until its scene gives way.
  void apply(const bridge::PlayerSettings& kept);

 private:
  ThisRun options_;
  platform::SoundSwitches* sound_ = nullptr;
  platform::PointerSwitches* pointer_ = nullptr;
};

}  // namespace app
