// One-button mode, played through the real game headless: from each chore's
// start (`--scene NAME`), and from the title round the whole circuit, a
// replay of nothing but key presses reaches the next scene. Every step is one
// the scene showed; the game plays it as a finger would.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "scenes/Circuit.h"
#include "tests/replay/TraceReader.h"

#ifndef BW_GAME_BINARY
#error "the one-button tests need the game's path (BW_GAME_BINARY)"
#endif

namespace {
namespace fs = std::filesystem;

// A switch pressed every few seconds, `presses` times: Space (32) or Enter (13).
std::string presses(int presses, int key) {
  std::ostringstream s;
  for (int i = 0; i < presses; ++i) s << "key " << key << "\nwait 2.5\n";
  return s.str();
}

// Runs the game headless (in one-button mode unless told) on the script; the
// scenes it went through, in order.
std::vector<std::string> scenesPlayed(const std::string& script, const std::string& args,
                                      bool oneButton = true) {
  const auto* info = testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "." + info->name();
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  // The process's id too: other checkouts on this machine run the same test.
  const fs::path dir =
      fs::path(testing::TempDir()) / ("bw-one-button-" + name + "-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "script.replay") << script;
  const std::string cmd =
      std::string("'") + BW_GAME_BINARY + "' --headless " + (oneButton ? "--one-button " : "") +
      args + " --replay '" + (dir / "script.replay").string() + "' --trace '" +
      (dir / "trace.jsonl").string() + "' 2>'" + (dir / "stderr.txt").string() + "'";
  const int status = std::system(cmd.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "the game failed; see " << (dir / "stderr.txt");
  std::vector<std::string> scenes;
  for (const auto& e :
       replaytest::only(replaytest::readTrace((dir / "trace.jsonl").string()), "scene")) {
    scenes.push_back(e.str("name"));
  }
  if (!testing::Test::HasFailure()) fs::remove_all(dir);
  return scenes;
}

// The key that plays a chore (Space and Enter both press the one button).
struct Chore {
  const char* name;
  int key;
  // The scene its next button leads to, as the circuit's table says.
  std::string next() const {
    return std::string(scenes::circuit()[scenes::nextStop(*scenes::firstStopOf(name))].scene);
  }
};

void PrintTo(const Chore& c, std::ostream* os) {
  *os << c.name;
}

class EachChore : public testing::TestWithParam<Chore> {};

TEST_P(EachChore, KeyPressesAloneReachTheNextScene) {
  const Chore& c = GetParam();
  // Far more presses than steps: the trace says where the run went.
  const auto scenes = scenesPlayed(presses(60, c.key), std::string("--scene ") + c.name);
  ASSERT_GE(scenes.size(), 2u) << c.name << " was never left";
  EXPECT_EQ(scenes[0], c.name);
  EXPECT_EQ(scenes[1], c.next());
}

INSTANTIATE_TEST_SUITE_P(OneButton, EachChore,
                         testing::Values(Chore{"MainScene", 13}, Chore{"VegWash", 32},
                                         Chore{"CowScence1", 13}, Chore{"CowScene2", 32},
                                         Chore{"HorseScene", 32}, Chore{"HenEggs", 13},
                                         Chore{"HenEggs2", 32}, Chore{"HenEggsIncubation", 32},
                                         Chore{"BirdHouse", 13}, Chore{"WheatFlour", 32}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(OneButton, TheWholeCircuitFromTitleToTitle) {
  auto scenes = scenesPlayed(presses(200, 32), "");
  std::vector<std::string> circuit;
  for (const scenes::CircuitStop& stop : scenes::circuit()) circuit.emplace_back(stop.scene);
  circuit.emplace_back(scenes::circuit().front().scene);
  ASSERT_GE(scenes.size(), circuit.size());
  scenes.resize(circuit.size());
  EXPECT_EQ(scenes, circuit);
}

TEST(OneButton, OtherKeysAndNoOptionPlayNothing) {
  // Any other key, or Space without the mode, leaves the chore where it is.
  const std::vector<std::string> stayed{"VegWash"};
  EXPECT_EQ(scenesPlayed(presses(20, 'a'), "--scene VegWash"), stayed);
  EXPECT_EQ(scenesPlayed(presses(20, ' '), "--scene VegWash", false), stayed);
}

}  // namespace
