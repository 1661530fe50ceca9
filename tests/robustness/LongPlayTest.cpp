// The whole circuit again and again in one process, as a classroom tablet
// plays it all day: the title leads back to the start each time. Resident
// memory is sampled at the end of every round and must stay flat once the
// first round has loaded every picture.
//
// BW_LONG_PLAY_ROUNDS sets the rounds (default 8; the long run uses 100).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/replay/GameBinary.h"
#include "tests/replay/TraceReader.h"

namespace {
namespace fs = std::filesystem;

int roundCount() {
  const char* v = std::getenv("BW_LONG_PLAY_ROUNDS");
  const long n = v ? std::strtol(v, nullptr, 10) : 8;
  return n >= 4 && n <= 10000 ? static_cast<int>(n) : 8;
}

// The circuit's script made into `n` rounds: the first from the title, each
// next one from the loading screen the title's play button led to. No shots;
// a `memory` line and a `mark` end each round.
std::string rounds(const std::string& circuit, int n) {
  std::istringstream in(circuit);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);)
    if (!l.starts_with("shot ")) lines.push_back(l);
  std::size_t loop = 0;  // the first "expect scene LoadingScene": round 2 starts after it
  while (loop < lines.size() && lines[loop] != "expect scene LoadingScene") ++loop;
  EXPECT_LT(loop, lines.size()) << "the circuit never reaches the loading screen";
  std::string script;
  for (int r = 0; r < n; ++r) {
    for (std::size_t i = r == 0 ? 0 : loop + 1; i < lines.size(); ++i) script += lines[i] + "\n";
    script += "memory\nmark\n";
  }
  return script;
}

TEST(LongPlay, TheWholeCircuitManyTimesOverKeepsItsMemoryFlat) {
  const fs::path dir = fs::path(testing::TempDir()) / ("bw-long-play-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const int n = roundCount();
  std::ofstream(dir / "long.replay") << rounds(replaytest::slurp(BW_CIRCUIT_REPLAY), n);
  // Without the sanitizer's quarantine freed memory is reused at once, so the
  // figure is the game's own; leaks are still reported at exit.
  const std::string args = "--headless --seed 7 --replay " +
                           replaytest::quoted((dir / "long.replay").string()) + " --trace " +
                           replaytest::quoted((dir / "trace.jsonl").string());
  setenv("ASAN_OPTIONS", "quarantine_size_mb=0:detect_leaks=1", 1);
  const auto exit = replaytest::runGame(BW_GAME_BINARY, args, dir / "stderr.txt");
  unsetenv("ASAN_OPTIONS");
  ASSERT_EQ(exit.code, 0) << exit.err;

  std::vector<double> kb;
  for (const auto& e :
       replaytest::only(replaytest::readTrace((dir / "trace.jsonl").string()), "memory"))
    kb.push_back(e.num("rss_kb"));
  ASSERT_EQ(kb.size(), static_cast<std::size_t>(n));
  for (std::size_t r = 0; r < kb.size(); ++r)
    std::printf("[ memory   ] round %3zu: %8.0f KB resident\n", r + 1, kb[r]);
  // The first rounds load the pictures (the title and the chores pick some at
  // random, so all of them are in only after a few rounds); over the second
  // half of the run nothing may pile up.
  const std::size_t half = kb.size() / 2;
  const double perRound = (kb.back() - kb[half]) / static_cast<double>(kb.size() - 1 - half);
  std::printf(
      "[ memory   ] round 1 %.0f KB, round %d %.0f KB: %+.1f KB a round over rounds %zu to %d\n",
      kb.front(), n, kb.back(), perRound, half + 1, n);
  // A megabyte over the whole second half covers the allocator's noise; the
  // runner's old record of every host call alone grew half of that each round.
  EXPECT_LT(kb.back() - kb[half], 1024.0)
      << "resident memory grows by " << perRound << " KB a round";
  fs::remove_all(dir);
}

}  // namespace
