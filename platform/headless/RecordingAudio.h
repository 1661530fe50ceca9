#pragma once
// Headless audio: nothing is played, everything asked for is written down.
#include <functional>
#include <string>

#include "engine/audio/AudioPlayer.h"

namespace platform {

class RecordingAudio : public eng::AudioPlayer {
 public:
  std::function<void(const std::string& file)> onEffect;
  std::function<void(const std::string& file, bool loop)> onMusic;
  // Also plays everything here, when someone is listening (a watched replay).
  eng::AudioPlayer* playOn = nullptr;

  void playBackgroundMusic(const std::string& path, bool loop) override {
    if (onMusic) onMusic(path, loop);
    if (playOn) playOn->playBackgroundMusic(path, loop);
  }
  void stopBackgroundMusic() override {
    if (playOn) playOn->stopBackgroundMusic();
  }
  void playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) override {
    if (onEffect) onEffect(path);
    if (playOn) playOn->playEffect(path, loop, pitch, pan, gain);
  }
};

}  // namespace platform
