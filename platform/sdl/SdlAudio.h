#pragma once
// eng::AudioPlayer over SDL_mixer: one looping music stream and cached effects.
// Paths are relative to the asset root.
#include <SDL_mixer.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/audio/AudioPlayer.h"

namespace platform {

class SdlAudio : public eng::AudioPlayer {
 public:
  // Opens the audio device; null (with one log line) when there is none or
  // another SdlAudio is open, since SDL_mixer has one device per process.
  static std::unique_ptr<SdlAudio> open();
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // Asking again for the music already playing keeps it going without a seam.
  void playBackgroundMusic(const std::string& path, bool loop) override;
  void stopBackgroundMusic() override;
  // Pitch is not supported by SDL_mixer and is ignored.
  void playEffect(const std::string& path, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                  float gain = 1.0f) override;

  // Seconds into the current music, or a negative value when none plays.
  double musicPosition() const;

 private:
  SdlAudio() = default;
  Mix_Chunk* effect(const std::string& path);

  Mix_Music* music_ = nullptr;
  std::string musicPath_;
  std::unordered_map<std::string, Mix_Chunk*> effects_;  // null: missing, already logged
  std::unordered_set<std::string> missingMusic_;
};

// The player the window uses: silent when muted or when no device opens.
std::unique_ptr<eng::AudioPlayer> makeAudioPlayer(bool mute);

}  // namespace platform
