// The grown-ups' sound switches between the game and the device: what the
// device hears with the music off and on again, the sounds off, the volume.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/sdl/SoundSwitches.h"

namespace {

struct Heard {
  std::vector<std::string> calls;  // "music X", "stop", "effect X"
  std::vector<float> gains;
};

class Device : public eng::AudioPlayer {
 public:
  explicit Device(Heard& heard) : heard_(heard) {}
  void playBackgroundMusic(const std::string& path, bool) override {
    heard_.calls.push_back("music " + path);
  }
  void stopBackgroundMusic() override { heard_.calls.push_back("stop"); }
  void playEffect(const std::string& path, bool, float, float, float gain) override {
    heard_.calls.push_back("effect " + path);
    heard_.gains.push_back(gain);
  }

 private:
  Heard& heard_;
};

TEST(SoundSwitches, MusicOffIsRememberedAndOnAgainPlaysWhatTheGameAskedFor) {
  Heard heard;
  platform::SoundSwitches switches(std::make_unique<Device>(heard));
  switches.set(false, true, 100);
  heard.calls.clear();
  switches.playBackgroundMusic("sound/mainmenu.mp3", true);  // the title asks while it is off
  EXPECT_TRUE(heard.calls.empty());
  switches.set(true, true, 100);
  EXPECT_EQ(heard.calls, std::vector<std::string>{"music sound/mainmenu.mp3"});
  switches.set(false, true, 100);
  EXPECT_EQ(heard.calls.back(), "stop");
  switches.stopBackgroundMusic();  // the game stops it: nothing to come back
  heard.calls.clear();
  switches.set(true, true, 100);
  EXPECT_TRUE(heard.calls.empty()) << "the game stopped its music, so none comes back";
}

TEST(SoundSwitches, SoundsOffDropEffectsAndTheVolumeScalesTheirGain) {
  Heard heard;
  platform::SoundSwitches switches(std::make_unique<Device>(heard));
  switches.set(true, false, 100);
  switches.playEffect("sparkle.mp3", false, 1, 0, 1);
  EXPECT_TRUE(heard.calls.empty());
  switches.set(true, true, 40);
  switches.playEffect("sparkle.mp3", false, 1, 0, 0.5f);
  ASSERT_EQ(heard.gains.size(), 1u);
  EXPECT_FLOAT_EQ(heard.gains[0], 0.2f);
  switches.set(true, true, 0);
  switches.playEffect("sound/btnclick.wav", false, 1, 0, 1);
  EXPECT_EQ(heard.gains.size(), 1u) << "at volume 0 nothing is played";
  switches.set(true, true, 250);
  EXPECT_FLOAT_EQ(switches.gain(), 1.0f) << "the volume stays within 0..100";
}

}  // namespace
