#pragma once
// Looping background music and one-shot effects. A missing sound plays nothing.
#include <string>

namespace eng {

class AudioPlayer {
 public:
  virtual ~AudioPlayer() = default;
  virtual void playBackgroundMusic(const std::string& path, bool loop) = 0;
  virtual void stopBackgroundMusic() = 0;
  // pitch 1 is the recorded speed, pan −1..1 (0 centre), gain 0..1.
  virtual void playEffect(const std::string& path, bool loop = false, float pitch = 1.0f,
                          float pan = 0.0f, float gain = 1.0f) = 0;
};

// Plays nothing; the scene manager's player until the platform gives a real one.
class SilentAudio : public AudioPlayer {
 public:
  void playBackgroundMusic(const std::string&, bool) override {}
  void stopBackgroundMusic() override {}
  void playEffect(const std::string&, bool, float, float, float) override {}
};

}  // namespace eng
