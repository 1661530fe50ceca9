#pragma once
// The grown-ups' sound switches between the game and the audio device: music
// on or off, sounds on or off, one volume for both. The game keeps asking
// for its music as always; while the music is off it is remembered, not
// played, so switching it on again starts the tune the game asked for.
#include <memory>
#include <string>

#include "engine/audio/AudioPlayer.h"

namespace platform {

class SoundSwitches : public eng::AudioPlayer {
 public:
  explicit SoundSwitches(std::unique_ptr<eng::AudioPlayer> device);

  // The device has gone: nothing is played from now on, the switches stay as
  // set. False when there was no device to drop (muted, or dropped before).
  bool dropDevice();

  // volume in percent, 0..100.
  void set(bool music, bool sounds, int volume);
  bool musicOn() const { return music_; }
  bool soundsOn() const { return sounds_; }
  float gain() const { return gain_; }

  void playBackgroundMusic(const std::string& path, bool loop) override;
  void stopBackgroundMusic() override;
  void playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) override;

 private:
  std::unique_ptr<eng::AudioPlayer> device_;
  bool music_ = true;
  bool sounds_ = true;
  float gain_ = 1;
  std::string wantedMusic_;  // what the game asked for; empty after a stop
  bool wantedLoop_ = false;
};

}  // namespace platform
