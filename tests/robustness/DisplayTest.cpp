// The windowed game when the display is not there, goes away, or has no
// sound: a clear word and the right exit, never a game running unseen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/replay/GameBinary.h"

namespace {
namespace fs = std::filesystem;
using replaytest::quoted;

class Display : public testing::Test {
 protected:
  void SetUp() override {
    dir = fs::path(testing::TempDir()) /
          ("bw-display-" +
           std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(dir);
  }
  static bool haveXvfb() { return std::system("command -v Xvfb >/dev/null 2>&1") == 0; }

  // Runs `body` (shell, with $GAME the game) beside a private X server whose
  // display is in $DISPLAY and whose process id is in $XVFB; the game's stderr
  // goes to err.txt and the shell's exit code is the game's.
  replaytest::GameExit withServer(const std::string& body) {
    const fs::path script = dir / "run.sh";
    const std::string text =
        "set -u\n"
        "GAME=" +
        quoted(BW_GAME_BINARY) +
        "\n"
        "exec 3>" +
        quoted((dir / "display").string()) +
        "\n"
        "Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &\n"
        "XVFB=$!\n"
        "for i in $(seq 50); do [ -s " +
        quoted((dir / "display").string()) +
        " ] && break; sleep 0.1; done\n"
        "export DISPLAY=:$(cat " +
        quoted((dir / "display").string()) + ")\n" + body +
        "\nrc=$?\nkill $XVFB 2>/dev/null; wait $XVFB 2>/dev/null\nexit $rc\n";
    std::ofstream(script) << text;
    replaytest::GameExit r =
        replaytest::runGame("/bin/sh", quoted(script.string()), dir / "sh-err.txt");
    r.err = replaytest::slurp(dir / "err.txt");
    return r;
  }

  fs::path dir;
};

TEST_F(Display, WithNoDisplayTheGameSaysSoAndExitsOne) {
  const auto r = replaytest::runGame(
      "/usr/bin/env",
      "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + quoted(BW_GAME_BINARY) + " --mute",
      dir / "err.txt");
  EXPECT_EQ(r.code, 1) << r.err;
  EXPECT_NE(r.err.find("no display could be opened"), std::string::npos) << r.err;
}

TEST_F(Display, WhenTheDisplayClosesTheGameEndsCleanlyAndSaysWhy) {
  if (!haveXvfb()) GTEST_SKIP() << "Xvfb is not installed";
  if (std::system("command -v xwininfo >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "xwininfo is missing";
  // The display goes only once the game's window is on it, however slow the
  // machine: a fixed wait killed the server first on a busy one.
  const auto r =
      withServer("$GAME --mute 2>" + quoted((dir / "err.txt").string()) +
                 " & g=$!\n"
                 "for i in $(seq 600); do\n"
                 "  xwininfo -root -tree 2>/dev/null | grep -q 'Brindlewick Farm' && break\n"
                 "  sleep 0.1\n"
                 "done\n"
                 "sleep 0.5\nkill $XVFB\nwait $g");
  EXPECT_NE(r.code, 0) << r.err;
  EXPECT_LT(r.code, 128) << "ended by a signal\n" << r.err;
  EXPECT_NE(r.err.find("the display closed"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("Sanitizer"), std::string::npos) << r.err;
}

TEST_F(Display, WithNoAudioDeviceAWatchedReplayPlaysOnSilentlyWithOneLine) {
  if (!haveXvfb()) GTEST_SKIP() << "Xvfb is not installed";
  std::ofstream(dir / "short.replay")
      << "expect scene MainScene\ntap @playButton\nexpect scene LoadingScene\n";
  const auto r = withServer("SDL_AUDIODRIVER=no-such-driver $GAME --replay " +
                            quoted((dir / "short.replay").string()) + " 2>" +
                            quoted((dir / "err.txt").string()));
  EXPECT_EQ(r.code, 0) << r.err;
  std::size_t lines = 0;
  for (std::size_t at = 0; (at = r.err.find("audio:", at)) != std::string::npos; ++at) ++lines;
  EXPECT_EQ(lines, 1u) << r.err;
}

}  // namespace
