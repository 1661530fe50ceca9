// The window's quiet log: faults always reach standard error, the chores'
// chatter only when asked for.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/QuietLog.h"

namespace {

// Checks which lines count as faults, when the whole log is asked for, and what the terminal sinks
// write. The last test sends the same four lines through a quiet and a verbose sink, each on a
// temporary file of its own, then reads both files back and compares them byte for byte.
TEST(QuietLog, FaultsAreTheLinesThatNameTheirSubject) {
  struct Case {
    const char* line;
    bool fault;
  };
  // A colon alone does not make a fault: "Note: a chore line" and "window renderer: software, as
  // asked" both have one and still count as chatter.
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

// What a sink wrote, read back from its file.
std::string written(std::FILE* f) {
  std::fflush(f);
  // The sink leaves the position at the end of the file; without the rewind the first read would
  // meet EOF and the result would be empty.
  std::rewind(f);
  std::string out;
  for (int c; (c = std::fgetc(f)) != EOF;) out += static_cast<char>(c);
  return out;
}

TEST(QuietLog, TheTerminalHearsEachFaultOnceAndEscaped) {
  std::FILE* quietFile = std::tmpfile();
  std::FILE* verboseFile = std::tmpfile();
  ASSERT_TRUE(quietFile && verboseFile);
  const eng::LogSink quiet = app::terminalLog(false, quietFile);
  const eng::LogSink verbose = app::terminalLog(true, verboseFile);
  for (const auto& sink : {quiet, verbose}) {
    sink("You pressed back button");
    sink("missing or broken image: a.png: missing");
    sink("missing or broken image: a.png: missing");  // the next scene asks again
    sink("audio: cannot load \x1b]0;owned\x07.wav: missing");
  }
  // The button line and the repeat are gone, and the ESC and BEL bytes come out as visible text,
  // \x1b and \x07, so a file's name cannot steer the terminal.
  EXPECT_EQ(written(quietFile),
            "missing or broken image: a.png: missing\n"
            "audio: cannot load \\x1b]0;owned\\x07.wav: missing\n");
  EXPECT_EQ(written(verboseFile),
            "You pressed back button\n"
            "missing or broken image: a.png: missing\n"
            "missing or broken image: a.png: missing\n"
            "audio: cannot load \\x1b]0;owned\\x07.wav: missing\n");
  std::fclose(quietFile);
  std::fclose(verboseFile);
}

}  // namespace
