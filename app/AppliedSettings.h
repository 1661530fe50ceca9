#pragma once
// What the game plays with now, in the window or the page: the settings the
// grown-ups' corner keeps, with this run's options over them (an option holds
// for its run whatever the corner says, and is never kept, as --mute). Each
// change reaches the sound, the pointer and the scenes at once.
#include <functional>
#include <string>

#include "bridge/PlayerSettings.h"

namespace platform {
class PointerSwitches;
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

  // The sound's switches: music, sounds, volume in percent.
  using SetSound = std::function<void(bool music, bool sounds, int volume)>;

  explicit AppliedSettings(ThisRun options) : options_(options) {}

  // The platform's switches as they come (empty or null once they are gone);
  // what is kept is applied to them at once.
  void soundReady(SetSound sound, const bridge::PlayerSettings& kept);
  void pointerReady(platform::PointerSwitches* pointer, const bridge::PlayerSettings& kept);
  // Who makes the game speak the corner's language (empty: the system's).
  using SetLanguage = std::function<void(const std::string& chosen)>;
  void languageReady(SetLanguage language, const bridge::PlayerSettings& kept);
  // Reduced motion holds for the pulses and rocking that start from now on:
  // one already running keeps its swing until its scene gives way.
  void apply(const bridge::PlayerSettings& kept);

 private:
  ThisRun options_;
  SetSound sound_;
  platform::PointerSwitches* pointer_ = nullptr;
  SetLanguage language_;
};

}  // namespace app
