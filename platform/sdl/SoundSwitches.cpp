/*
 * Passes the game's requests to the device it owns, filtered by the two switches and scaled by the
 * volume. A music request is stored even while music is off, for set() to start later; an effect
 * refused then is lost.
 */
#include "platform/sdl/SoundSwitches.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace platform {

SoundSwitches::SoundSwitches(std::unique_ptr<eng::AudioPlayer> device)
    : device_(std::move(device)) {}

void SoundSwitches::set(bool music, bool sounds, int volume) {
  // Volume 50 gives a gain of 0.5; 130 is clamped to 100 and gives 1.
  gain_ = static_cast<float>(std::clamp(volume, 0, 100)) / 100.0f;
  // SDL_mixer keeps the music volume itself; without a device this is a no-op.
  Mix_VolumeMusic(static_cast<int>(std::lround(gain_ * MIX_MAX_VOLUME)));
  sounds_ = sounds;
  if (music == music_) return;
  music_ = music;
  if (!music_) {
    // Goes straight to the device: this class's own stopBackgroundMusic() would also clear
    // wantedMusic_, leaving nothing to start again.
    device_->stopBackgroundMusic();
  } else if (!wantedMusic_.empty()) {
    device_->playBackgroundMusic(wantedMusic_, wantedLoop_);
  }
}

void SoundSwitches::playBackgroundMusic(const std::string& path, bool loop) {
  wantedMusic_ = path;
  wantedLoop_ = loop;
  if (music_) device_->playBackgroundMusic(path, loop);
}

void SoundSwitches::stopBackgroundMusic() {
  wantedMusic_.clear();
  device_->stopBackgroundMusic();
}

void SoundSwitches::playEffect(const std::string& path, bool loop, float pitch, float pan,
                               float gain) {
  if (!sounds_ || gain_ <= 0) return;
  device_->playEffect(path, loop, pitch, pan, gain * gain_);
}

bool SoundSwitches::dropDevice() {
  if (dynamic_cast<eng::SilentAudio*>(device_.get())) return false;
  device_ = std::make_unique<eng::SilentAudio>();
  return true;
}

}  // namespace platform
