// The SDL_mixer player on SDL's dummy audio device, which consumes sound at
// real speed, so what plays can be heard in the final mix.
#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Globals.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "platform/sdl/SdlAudio.h"

namespace {

namespace fs = std::filesystem;

// A mono 16-bit sine: `silence` seconds of nothing, then `seconds` of tone.
void writeWav(const fs::path& path, double seconds, double silence = 0) {
  const int rate = 44100;
  const auto silent = static_cast<std::size_t>(silence * rate);
  // For example, `tune.wav` with 0.25 s of silence and 3 s of tone gets 11025 zero samples, then
  // 132300 of sine.
  const auto count = silent + static_cast<std::size_t>(seconds * rate);
  std::vector<std::int16_t> samples(count, 0);
  for (std::size_t i = silent; i < count; ++i) {
    // The peak of 12000 gives a mean absolute level of about 7600 before the player's gain and
    // pan, far above the 500 the tests call loud.
    samples[i] = static_cast<std::int16_t>(
        12000 * std::sin(2 * M_PI * 440.0 * static_cast<double>(i) / rate));
  }
  FILE* f = std::fopen(path.c_str(), "wb");
  // A fatal assertion returns from this helper only, which must therefore return void; the caller
  // carries on.
  ASSERT_NE(f, nullptr);
  auto u32 = [&](std::uint32_t v) { std::fwrite(&v, 4, 1, f); };
  auto u16 = [&](std::uint16_t v) { std::fwrite(&v, 2, 1, f); };
  const auto dataBytes = static_cast<std::uint32_t>(count * 2);
  std::fwrite("RIFF", 1, 4, f);
  // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
  // for the data header make 36. A 0.1 s file has 8820 data bytes, so 8856 is written.
  u32(36 + dataBytes);
  std::fwrite("WAVEfmt ", 1, 8, f);
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  std::fwrite("data", 1, 4, f);
  u32(dataBytes);
  std::fwrite(samples.data(), 2, count, f);
  std::fclose(f);
}

// Loudness of each side of the final mix since the last reset.
struct MixMeter {
  // Atomic because SDL's audio thread adds to these while the test thread reads them. They are
  // static, so they outlive a test and SetUp has to clear them.
  static inline std::atomic<double> left{0};
  static inline std::atomic<double> right{0};
  static inline std::atomic<long> frames{0};
  static void reset() {
    left = 0;
    right = 0;
    frames = 0;
  }
  // `len` is in bytes: 4096 bytes are 2048 samples, or 1024 left and right pairs.
  static void listen(void*, Uint8* stream, int len) {
    // MIX_DEFAULT_FORMAT is signed 16-bit, interleaved stereo.
    const auto* s = reinterpret_cast<const std::int16_t*>(stream);
    double l = 0;
    double r = 0;
    for (int i = 0; i + 1 < len / 2; i += 2) {
      l += std::abs(static_cast<double>(s[i]));
      r += std::abs(static_cast<double>(s[i + 1]));
    }
    left = left + l;
    right = right + r;
    frames += len / 4;
  }
  // Silent frames count too, so a mean taken over a wait longer than the sound is diluted. Before
  // the first callback there are no frames, and the result is 0 instead of a division by zero.
  static double leftMean() { return frames ? left / static_cast<double>(frames) : 0; }
  static double rightMean() { return frames ? right / static_cast<double>(frames) : 0; }
};

class SdlAudioTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Has to be set before a player opens, since SDL picks its audio driver when audio starts.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    root_ = fs::path(::testing::TempDir()) / "bw-audio-test";
    fs::create_directories(root_ / "sound");
    writeWav(root_ / "sound" / "tone.wav", 1.0);
    writeWav(root_ / "sound" / "short.wav", 0.1);
    // The leading silence makes a restart audible: music begun again would add nothing to the
    // meter for a quarter of a second.
    writeWav(root_ / "sound" / "tune.wav", 3.0, 0.25);
    writeWav(root_ / "sound" / "other.wav", 3.0);
  }

  void SetUp() override {
    eng::resetGlobals();
    eng::Assets::setRoot(root_.string());
    // Installed before the player opens, so lines logged while opening are also collected.
    eng::setLogSink([this](std::string_view line) { logLines_.emplace_back(line); });
    audio_ = platform::SdlAudio::open();
    ASSERT_NE(audio_, nullptr);
    MixMeter::reset();
    Mix_SetPostMix(&MixMeter::listen, nullptr);
  }

  void TearDown() override {
    Mix_SetPostMix(nullptr, nullptr);
    audio_.reset();
    eng::resetGlobals();
  }

  int linesNaming(const std::string& path) const {
    int n = 0;
    for (const auto& l : logLines_) n += l.find(path) != std::string::npos;
    return n;
  }

  // Finds the lowest busy channel, or -1 if none is playing; it names a particular effect only
  // while that effect plays alone. Passing -1 to `Mix_AllocateChannels` asks for the count without
  // changing it.
  static int playingChannel() {
    for (int c = 0; c < Mix_AllocateChannels(-1); ++c) {
      if (Mix_Playing(c)) return c;
    }
    return -1;
  }

  static inline fs::path root_;
  std::unique_ptr<platform::SdlAudio> audio_;
  std::vector<std::string> logLines_;
};

TEST_F(SdlAudioTest, OnlyOnePlayerOwnsTheDevice) {
  EXPECT_EQ(platform::SdlAudio::open(), nullptr);
  audio_.reset();
  auto again = platform::SdlAudio::open();
  EXPECT_NE(again, nullptr);
}

TEST_F(SdlAudioTest, MutedPlayerNeverOpensTheDevice) {
  // The fixture's own player holds the device, so it must go first or the query below would see it
  // open.
  audio_.reset();
  auto muted = platform::makeAudioPlayer(true);
  ASSERT_NE(muted, nullptr);
  EXPECT_EQ(dynamic_cast<platform::SdlAudio*>(muted.get()), nullptr);
  int freq = 0;
  Uint16 format = 0;
  int channels = 0;
  EXPECT_EQ(Mix_QuerySpec(&freq, &format, &channels), 0);
  muted->playEffect("sound/tone.wav");  // plays nothing, and does not crash
}

TEST_F(SdlAudioTest, EffectIsHeardAtItsGainAndStops) {
  audio_->playEffect("sound/short.wav", false, 1.0f, 0.0f, 0.5f);
  const int channel = playingChannel();
  ASSERT_GE(channel, 0);
  // A volume of -1 only queries. The gain of 0.5 should give 64 of SDL_mixer's 128.
  EXPECT_EQ(Mix_Volume(channel, -1), MIX_MAX_VOLUME / 2);
  // Still inside the 100 ms sound; the second wait ends well after it.
  SDL_Delay(80);
  EXPECT_GT(MixMeter::leftMean(), 100);
  SDL_Delay(250);
  EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(SdlAudioTest, LoopingEffectOutlivesItsLength) {
  audio_->playEffect("sound/short.wav", true);
  // More than three times the sound's 0.1 s, so a single play would have ended.
  SDL_Delay(350);
  EXPECT_EQ(Mix_Playing(-1), 1);
}

struct PanCase {
  float pan;
  bool leftLoud;
  bool rightLoud;
};

class SdlAudioPan : public SdlAudioTest, public ::testing::WithParamInterface<PanCase> {};

TEST_P(SdlAudioPan, PanMovesTheSoundBetweenSides) {
  const PanCase c = GetParam();
  audio_->playEffect("sound/tone.wav", false, 1.0f, c.pan, 1.0f);
  SDL_Delay(200);
  // With no frames mixed both means are 0, and the checks for a quiet side would pass without
  // proving anything.
  ASSERT_GT(MixMeter::frames, 0);
  EXPECT_EQ(MixMeter::leftMean() > 500, c.leftLoud) << MixMeter::leftMean();
  EXPECT_EQ(MixMeter::rightMean() > 500, c.rightLoud) << MixMeter::rightMean();
}

INSTANTIATE_TEST_SUITE_P(Sides, SdlAudioPan,
                         ::testing::Values(PanCase{-1.0f, true, false}, PanCase{0.0f, true, true},
                                           PanCase{1.0f, false, true}));

TEST_F(SdlAudioTest, CentredAfterAPannedEffectOnTheSameChannel) {
  audio_->playEffect("sound/short.wav", false, 1.0f, 1.0f, 1.0f);
  SDL_Delay(250);  // finished: its channel is free again
  // Drops the right-only sound, so the left mean below can come only from the second effect.
  MixMeter::reset();
  audio_->playEffect("sound/tone.wav");
  SDL_Delay(150);
  EXPECT_GT(MixMeter::leftMean(), 500);
  EXPECT_GT(MixMeter::rightMean(), 500);
}

TEST_F(SdlAudioTest, MissingEffectPlaysNothingAndIsNamedOnce) {
  audio_->playEffect("sound/nothere.wav");
  audio_->playEffect("sound/nothere.wav");
  // Another pan and gain do not make it a new miss: three calls still leave one log line.
  audio_->playEffect("sound/nothere.wav", false, 1.0f, 0.5f, 0.5f);
  EXPECT_EQ(Mix_Playing(-1), 0);
  EXPECT_EQ(linesNaming("sound/nothere.wav"), 1);
  audio_->playEffect("sound/tone.wav");  // the others still play
  EXPECT_EQ(Mix_Playing(-1), 1);
}

TEST_F(SdlAudioTest, MissingMusicPlaysNothingAndIsNamedOnce) {
  audio_->playBackgroundMusic("sound/nomusic.mp3", true);
  audio_->playBackgroundMusic("sound/nomusic.mp3", true);
  EXPECT_EQ(Mix_PlayingMusic(), 0);
  EXPECT_EQ(linesNaming("sound/nomusic.mp3"), 1);
}

TEST_F(SdlAudioTest, AskingForTheSameMusicAgainKeepsItGoing) {
  audio_->playBackgroundMusic("sound/tune.wav", true);
  // Past the tune's silence, so the meter should hear tone from here on.
  SDL_Delay(450);
  const double before = audio_->musicPosition();
  ASSERT_GT(before, 0.3);
  MixMeter::reset();
  audio_->playBackgroundMusic("sound/tune.wav", true);  // the title scene, entered again
  // Shorter than the 0.25 s of silence, so a restarted tune would still be silent when the meter
  // is read.
  SDL_Delay(150);
  // No restart: the tune's first quarter second of silence is not heard again.
  EXPECT_GE(audio_->musicPosition(), before);
  EXPECT_GT(MixMeter::leftMean(), 500);
  EXPECT_TRUE(logLines_.empty());
}

TEST_F(SdlAudioTest, OtherMusicReplacesAndStoppedMusicStartsOver) {
  audio_->playBackgroundMusic("sound/tune.wav", true);
  SDL_Delay(400);
  audio_->playBackgroundMusic("sound/other.wav", true);
  // Had the first tune carried on, the position would be near 0.4.
  EXPECT_LT(audio_->musicPosition(), 0.2);
  EXPECT_EQ(Mix_PlayingMusic(), 1);

  audio_->stopBackgroundMusic();
  EXPECT_EQ(Mix_PlayingMusic(), 0);
  EXPECT_LT(audio_->musicPosition(), 0);
  // The same path as before the stop: the rule that keeps current music going must not swallow
  // this request.
  audio_->playBackgroundMusic("sound/other.wav", true);
  EXPECT_EQ(Mix_PlayingMusic(), 1);
  EXPECT_LT(audio_->musicPosition(), 0.2);
}

TEST_F(SdlAudioTest, LoopingMusicGoesOnPastItsEnd) {
  writeWav(root_ / "sound" / "brief.wav", 0.2);
  audio_->playBackgroundMusic("sound/brief.wav", true);
  // Two and a half lengths of the 0.2 s file.
  SDL_Delay(500);
  EXPECT_EQ(Mix_PlayingMusic(), 1);
  // Replaces the looping music with a 0.1 s file played once, which must be over after 300 ms.
  audio_->playBackgroundMusic("sound/short.wav", false);
  SDL_Delay(300);
  EXPECT_EQ(Mix_PlayingMusic(), 0);
}

}  // namespace
