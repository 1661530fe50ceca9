// The window's quiet log: faults always reach standard error, the chores'
// chatter only when asked for.
#include <gtest/gtest.h>

#include "app/QuietLog.h"

namespace {

TEST(QuietLog, FaultsAreTheLinesThatNameTheirSubject) {
  struct Case {
    const char* line;
    bool fault;
  };
  const Case cases[] = {
      {"audio: cannot open the audio device: no card", true},
      {"settings: /home/a/.config/brindlewick/settings.ini: line 3: expected key = value", true},
      {"openURL: refused \"http://x\": only https:// addresses are opened", true},
      {"missing image: cow seen1/sky.png", true},
      {"missing or malformed particle system: a.plist", true},
      {"You pressed back button", false},
      // The renderer's choice is chatter: it shows with --verbose only.
      {"window renderer: software, as asked", false},
      {"From Began 3", false},
      {"Hurrah!!!!", false},
      {"Note: a chore line", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(app::isFaultReport(c.line), c.fault) << c.line;
}

TEST(QuietLog, TheVariableAsksForTheWholeLog) {
  EXPECT_FALSE(app::logWanted(nullptr));
  EXPECT_FALSE(app::logWanted(""));
  EXPECT_FALSE(app::logWanted("0"));
  EXPECT_TRUE(app::logWanted("1"));
  EXPECT_TRUE(app::logWanted("yes"));
}

}  // namespace
