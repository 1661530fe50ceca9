#pragma once
// Audio that writes down everything asked of it (the headless run's trace,
// the scene tests) and plays it on a real player only when one is given.
#include <functional>
#include <string>

#include "engine/audio/AudioPlayer.h"

namespace eng {

class RecordingAudio : public AudioPlayer {
 public:
  std::function<void(const std::string& file)> onEffect;
  std::function<void(const std::string& file, bool loop)> onMusic;
  // Also plays everything here, when someone is listening (a watched replay).
  AudioPlayer* playOn = nullptr;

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

}  // namespace eng
