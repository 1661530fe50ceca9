#pragma once
// Audio that writes down everything asked of it (the headless run's trace,
// the scene tests) and plays it on a real player only when one is given.
#include <functional>
#include <string>
#include <unordered_set>

#include "engine/assets/Assets.h"
#include "engine/assets/SoundFile.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/core/Log.h"

namespace eng {

class RecordingAudio : public AudioPlayer {
 public:
  std::function<void(const std::string& file)> onEffect;
  std::function<void(const std::string& file, bool loop)> onMusic;
  // Also plays everything here, when someone is listening (a watched replay).
  AudioPlayer* playOn = nullptr;

  void playBackgroundMusic(const std::string& path, bool loop) override {
    check(path);
    if (onMusic) onMusic(path, loop);
    if (playOn) playOn->playBackgroundMusic(path, loop);
  }
  void stopBackgroundMusic() override {
    if (playOn) playOn->stopBackgroundMusic();
  }
  void playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) override {
    check(path);
    if (onEffect) onEffect(path);
    if (playOn) playOn->playEffect(path, loop, pitch, pan, gain);
  }

 private:
  // Nothing decodes here, so the file is looked at once, as a real player
  // would, and a broken one is named in the log (the real player names it
  // itself when one is listening).
  void check(const std::string& path) {
    if (playOn || !checked_.insert(path).second) return;
    if (auto problem = eng::soundFileProblem(eng::Assets::fullPath(path)))
      eng::log("audio: cannot load %s: %s", path.c_str(), problem->c_str());
  }
  std::unordered_set<std::string> checked_;
};

}  // namespace eng
