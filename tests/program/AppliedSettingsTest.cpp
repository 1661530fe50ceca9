// What the running game plays with: the kept settings with this run's
// options over them, reaching the sound, the window's pointer and the scenes
// as soon as each is there and with every change.
#include <gtest/gtest.h>

#include <memory>

#include "app/AppliedSettings.h"
#include "engine/audio/AudioPlayer.h"
#include "platform/access/PointerSwitches.h"
#include "platform/sdl/SoundSwitches.h"
#include "scenes/frame/Pulse.h"
#include "tests/support/FreshGlobals.h"

namespace {

using bridge::PlayerSettings;

class RecordedPointer final : public platform::PointerSwitches {
 public:
  void setOneButton(bool on) override { oneButton = on; }
  void setLargerPointer(bool on) override { largerPointer = on; }
  bool oneButton = false;
  bool largerPointer = false;
};

class AppliedSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { testsupport::freshGlobals(); }
  void TearDown() override { testsupport::freshGlobals(); }
  RecordedPointer pointer;
  platform::SoundSwitches sound{std::make_unique<eng::SilentAudio>()};
};

PlayerSettings playSwitches(bool oneButton, bool largerPointer, bool reducedMotion) {
  PlayerSettings s;
  s.oneButton = oneButton;
  s.largerPointer = largerPointer;
  s.reducedMotion = reducedMotion;
  return s;
}

TEST_F(AppliedSettingsTest, AnOptionOrTheKeptSwitchTurnsEachOn) {
  struct Case {
    const char* what;
    app::AppliedSettings::ThisRun options;
    PlayerSettings kept;
    bool oneButton, largerPointer, reducedMotion;
  };
  const Case cases[] = {
      {"neither", {}, {}, false, false, false},
      {"kept only", {}, playSwitches(true, true, true), true, true, true},
      {"options only", {true, true, true}, {}, true, true, true},
      {"one of each", {true, false, false}, playSwitches(false, false, true), true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    app::AppliedSettings applied(c.options);
    applied.pointerReady(&pointer, c.kept);
    EXPECT_EQ(pointer.oneButton, c.oneButton);
    EXPECT_EQ(pointer.largerPointer, c.largerPointer);
    EXPECT_EQ(scenes::reducedMotion(), c.reducedMotion);
  }
}

// The corner's changes arrive while the game runs; an option given for this
// run holds whatever the corner switches.
TEST_F(AppliedSettingsTest, EveryChangeTakesEffectAtOnceAndAnOptionHoldsForItsRun) {
  app::AppliedSettings applied({false, true, false});
  PlayerSettings kept;
  applied.apply(kept);  // before the window: the scenes hear already
  EXPECT_FALSE(scenes::reducedMotion());
  applied.soundReady(
      [this](bool music, bool sounds, int volume) { sound.set(music, sounds, volume); }, kept);
  applied.pointerReady(&pointer, kept);
  EXPECT_FALSE(pointer.oneButton);
  EXPECT_TRUE(pointer.largerPointer) << "the option";

  kept.oneButton = true;
  kept.reducedMotion = true;
  kept.music = false;
  applied.apply(kept);
  EXPECT_TRUE(pointer.oneButton);
  EXPECT_TRUE(scenes::reducedMotion());
  EXPECT_FALSE(sound.musicOn());

  kept = PlayerSettings{};
  kept.largerPointer = false;
  applied.apply(kept);
  EXPECT_FALSE(pointer.oneButton);
  EXPECT_FALSE(scenes::reducedMotion());
  EXPECT_TRUE(pointer.largerPointer) << "the corner cannot switch off this run's option";
  EXPECT_TRUE(sound.musicOn());

  // The window gone: changes still reach the scenes and nothing else.
  applied.pointerReady(nullptr, kept);
  applied.soundReady(nullptr, kept);
  kept.reducedMotion = true;
  applied.apply(kept);
  EXPECT_TRUE(scenes::reducedMotion());
}

}  // namespace
