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

  void playBackgroundMusic(const std::string& path, bool loop) override {
    if (onMusic) onMusic(path, loop);
  }
  void stopBackgroundMusic() override {}
  void playEffect(const std::string& path, bool, float, float, float) override {
    if (onEffect) onEffect(path);
  }
};

}  // namespace platform
