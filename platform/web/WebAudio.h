#pragma once
// The engine's audio player on the browser's Web Audio: the same MP3 and WAV
// files, decoded by the browser. Browsers start sound only after a gesture:
// until then the context waits suspended and what was asked for (the title
// music) starts with the first touch.
#include <string>

#include "engine/audio/AudioPlayer.h"

namespace platform {

class WebAudio : public eng::AudioPlayer {
 public:
  WebAudio();
  void playBackgroundMusic(const std::string& path, bool loop) override;
  void stopBackgroundMusic() override;
  void playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) override;

  // The page hides and shows: silence while nobody can see the game.
  static void setAudible(bool audible);
  // The grown-ups' switches: music and sounds on or off, one volume (0..100)
  // for both. Music switched off is remembered, so on again it plays the tune
  // the game asked for.
  static void setSwitches(bool music, bool sounds, int volume);
};

}  // namespace platform
