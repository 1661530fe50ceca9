// The sanitizer build of a windowed program exits 0 when it is clean and 1
// when it leaks, whatever the system's libraries keep for the life of the
// process: a small program that opens a window as the game does, run as it
// is and with a block of its own lost.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/replay/GameBinary.h"

namespace {
namespace fs = std::filesystem;

// Under a private X server where there is one (the D-Bus allocations come
// with X11), else SDL's dummy video driver.
bool haveXvfb() {
  return std::system("command -v xvfb-run >/dev/null 2>&1") == 0;
}

replaytest::GameExit runProbe(const std::string& args) {
  const fs::path err = fs::path(testing::TempDir()) / "bw-leak-probe.txt";
  const bool xvfb = haveXvfb();
  const std::string prefix =
      xvfb ? "xvfb-run -a -s '-screen 0 640x480x24' " : "env SDL_VIDEODRIVER=dummy ";
  return replaytest::runGame("/bin/sh",
                             "-c " + replaytest::quoted(prefix + BW_LEAK_PROBE + " " + args), err);
}

TEST(LeakCheck, TheSystemsOwnAllocationsPassAndALeakOfOursFails) {
  const replaytest::GameExit clean = runProbe("");
  EXPECT_EQ(clean.code, 0) << clean.err;
  EXPECT_EQ(clean.err.find("LeakSanitizer: detected memory leaks"), std::string::npos) << clean.err;
  // On X11 the system's D-Bus library does keep its block, and it is the one forgiven.
  if (haveXvfb()) {
    EXPECT_NE(clean.err.find("libdbus-1.so"), std::string::npos) << clean.err;
  }

  const replaytest::GameExit leaking = runProbe("--plant-a-leak");
  EXPECT_EQ(leaking.code, 1) << leaking.err;
  EXPECT_NE(leaking.err.find("LeakSanitizer: detected memory leaks"), std::string::npos)
      << leaking.err;
  EXPECT_NE(leaking.err.find("4096 byte(s) in 1 object(s)"), std::string::npos) << leaking.err;
  EXPECT_NE(leaking.err.find("plantLeak"), std::string::npos) << leaking.err;
}

}  // namespace
