#pragma once
// What a grown-up sets in the desktop host's corner, and the chore the child
// reached; kept between runs by the program (app/SettingsFile.h).
#include <string>

namespace bridge {

struct PlayerSettings {
  static constexpr int kMaxVolume = 100;
  static constexpr int kVolumeStep = 20;  // the corner's five bars

  bool music = true;
  bool sounds = true;
  int volume = 80;  // percent, 0..kMaxVolume
  bool fullscreen = false;
  // How the child plays: one button plays the step shown, the glove half as
  // big again, pulses and rocking smaller and slower.
  bool oneButton = false;
  bool largerPointer = false;
  bool reducedMotion = false;
  // The language the corner chose (a catalogue's name, "en" for English);
  // empty: the system's.
  std::string language;
  // Classroom mode: leaving the game waits behind the grown-ups' gate, the
  // store buttons are gone and full screen stays on. The store buttons can
  // also be hidden alone, for a family that wants no store.
  bool classroom = false;
  bool hideStore = false;
  // Minutes of play before the rest picture: 0 (none) or one of kRestChoices.
  static constexpr int kRestChoices[] = {10, 20, 30};
  int restMinutes = 0;
  // The scene class of the chore the child last reached; empty for none yet.
  std::string reachedChore;

  bool operator==(const PlayerSettings&) const = default;
};

}  // namespace bridge
