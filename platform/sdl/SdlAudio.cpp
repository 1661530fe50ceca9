/*
 * Plays music and effects through SDL_mixer's single process-wide device, which open() claims and
 * the destructor gives back. One music track is held at a time and stays loaded after a stop, so
 * it can start again without a reload. Effects are loaded on first use and cached by path,
 * failures included, so a bad file is read and logged once.
 */
#include "platform/sdl/SdlAudio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/assets/Assets.h"
#include "engine/assets/SoundFile.h"
#include "engine/core/Log.h"

namespace platform {

namespace {

constexpr int kFrequency = 44100;
constexpr int kChannels = 2;
// Small enough that a tap's click follows the finger.
constexpr int kChunkSamples = 1024;
constexpr int kEffectChannels = 16;

// Set only after open() has succeeded in full, so a failed attempt can be repeated.
bool deviceOpen = false;

}  // namespace

std::unique_ptr<SdlAudio> SdlAudio::open() {
  if (deviceOpen) {
    eng::log("audio: a player is already open");
    return nullptr;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    eng::log("audio: no audio subsystem: %s", SDL_GetError());
    return nullptr;
  }
  // Lacking MP3 support is logged but does not stop the opening.
  if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0) {
    eng::log("audio: no MP3 support: %s", Mix_GetError());
  }
  if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kChannels, kChunkSamples) != 0) {
    eng::log("audio: cannot open the audio device: %s", Mix_GetError());
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  Mix_AllocateChannels(kEffectChannels);
  deviceOpen = true;
  return std::unique_ptr<SdlAudio>(new SdlAudio());
}

// Playback halts before anything is freed, since the mixer may still be reading it, and the sounds
// are freed before the device closes.
SdlAudio::~SdlAudio() {
  Mix_HaltMusic();
  Mix_HaltChannel(-1);
  if (music_) Mix_FreeMusic(music_);
  for (auto& [path, chunk] : effects_) {
    if (chunk) Mix_FreeChunk(chunk);
  }
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  deviceOpen = false;
}

void SdlAudio::playBackgroundMusic(const std::string& path, bool loop) {
  if (music_ && path == musicPath_ && Mix_PlayingMusic()) return;
  Mix_HaltMusic();
  if (music_ && path != musicPath_) {
    Mix_FreeMusic(music_);
    music_ = nullptr;
    musicPath_.clear();
  }
  if (!music_) {
    // The previous track is already halted and freed here, so a path that cannot load leaves
    // silence.
    if (missingMusic_.count(path)) return;
    // A cut file would load and stop part way; it is refused with its reason instead.
    const std::string full = eng::Assets::fullPath(path);
    const auto problem = eng::soundFileProblem(full);
    music_ = problem ? nullptr : Mix_LoadMUS(full.c_str());
    if (!music_) {
      eng::log("audio: cannot load %s: %s", path.c_str(),
               problem ? problem->c_str() : Mix_GetError());
      missingMusic_.insert(path);
      return;
    }
    musicPath_ = path;
  }
  if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0) {
    eng::log("audio: cannot play music %s: %s", path.c_str(), Mix_GetError());
  }
}

void SdlAudio::stopBackgroundMusic() {
  Mix_HaltMusic();
}

double SdlAudio::musicPosition() const {
  if (!music_ || !Mix_PlayingMusic()) return -1;
  return Mix_GetMusicPosition(music_);
}

Mix_Chunk* SdlAudio::effect(const std::string& path) {
  auto found = effects_.find(path);
  if (found != effects_.end()) return found->second;
  // Mix_LoadWAV reads MP3 as well as WAV once MP3 support is initialised.
  const std::string full = eng::Assets::fullPath(path);
  const auto problem = eng::soundFileProblem(full);
  Mix_Chunk* chunk = problem ? nullptr : Mix_LoadWAV(full.c_str());
  if (!chunk)
    eng::log("audio: cannot load %s: %s", path.c_str(),
             problem ? problem->c_str() : Mix_GetError());
  effects_.emplace(path, chunk);
  return chunk;
}

void SdlAudio::playEffect(const std::string& path, bool loop, float /*pitch*/, float pan,
                          float gain) {
  Mix_Chunk* chunk = effect(path);
  if (!chunk) return;
  // Volume and pan are set before the channel starts, so no sample plays unshaped.
  int channel = Mix_GroupAvailable(-1);
  // With all 16 channels busy, the longest-playing effect gives way. It must be halted before
  // panning is set, because ending a sound drops its channel's panning.
  if (channel < 0) {
    channel = Mix_GroupOldest(-1);
    if (channel < 0) return;
    Mix_HaltChannel(channel);
  }
  pan = std::clamp(pan, -1.0f, 1.0f);
  gain = std::clamp(gain, 0.0f, 1.0f);
  // Panning only lowers the far side: 0 gives 255 and 255, while 0.5 gives left 128 and right 255.
  const auto left = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f - pan)));
  const auto right = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f + pan)));
  Mix_Volume(channel, static_cast<int>(std::lround(gain * MIX_MAX_VOLUME)));
  Mix_SetPanning(channel, left, right);
  // Here the count is of extra repeats, so 0 plays once, where Mix_PlayMusic takes 1 for that.
  if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
    eng::log("audio: cannot play effect %s: %s", path.c_str(), Mix_GetError());
  }
}

// Falls back to the silent player, so callers never get null.
std::unique_ptr<eng::AudioPlayer> makeAudioPlayer(bool mute) {
  if (!mute) {
    if (auto player = SdlAudio::open()) return player;
  }
  return std::make_unique<eng::SilentAudio>();
}

}  // namespace platform
