// Each kind of asset broken in turn (removed, then cut in half) in a copy of
// the built asset folder, and the scene that uses it played by its replay:
// the game must not crash, must name the file in exactly one log line, and
// the replay (which ends by finishing the chore) must still pass.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/replay/GameBinary.h"
#include "tests/replay/TraceReader.h"

namespace {
namespace fs = std::filesystem;

struct BrokenAsset {
  const char* kind;
  const char* file;    // under the asset root
  const char* replay;  // under tests/replays
  bool truncate;       // cut in half; else removed
};

void PrintTo(const BrokenAsset& b, std::ostream* os) {
  *os << b.kind << " " << b.file << (b.truncate ? " cut in half" : " removed");
}

class EachBrokenAsset : public testing::TestWithParam<BrokenAsset> {};

// The replay's own command line, from its first line (`# args: ...`).
std::string replayArgs(const std::string& script) {
  const std::string first = script.substr(0, script.find('\n'));
  const std::string prefix = "# args: ";
  return first.starts_with(prefix) ? first.substr(prefix.size()) : "";
}

TEST_P(EachBrokenAsset, CostsOnlyItsOwnEffectAndIsNamedOnce) {
  const BrokenAsset& b = GetParam();
  const std::string name = std::string(b.kind) + (b.truncate ? "-cut" : "-removed");
  const fs::path dir = fs::path(testing::TempDir()) / ("bw-broken-" + name);
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path assets = dir / "assets";
  fs::copy(BW_ASSET_DIR, assets, fs::copy_options::recursive);
  const fs::path broken = assets / b.file;
  ASSERT_TRUE(fs::is_regular_file(broken)) << broken;
  if (b.truncate) {
    fs::resize_file(broken, fs::file_size(broken) / 2);
  } else {
    fs::remove(broken);
  }

  const fs::path script = fs::path(BW_REPLAY_DIR) / b.replay;
  const std::string args = "--headless --replay " + replaytest::quoted(script.string()) +
                           " --assets " + replaytest::quoted(assets.string()) + " --trace " +
                           replaytest::quoted((dir / "trace.jsonl").string()) + " --shots " +
                           replaytest::quoted((dir / "shots").string()) + " " +
                           replayArgs(replaytest::slurp(script));
  const auto exit = replaytest::runGame(BW_GAME_BINARY, args, dir / "stderr.txt");
  EXPECT_EQ(exit.code, 0) << exit.err;

  int naming = 0;
  std::string lines;
  for (const auto& e :
       replaytest::only(replaytest::readTrace((dir / "trace.jsonl").string()), "log")) {
    const std::string text = e.str("text");
    if (text.find(b.file) != std::string::npos) {
      ++naming;
      lines += "  " + text + "\n";
    }
  }
  EXPECT_EQ(naming, 1) << "log lines naming " << b.file << ":\n" << lines;
  if (!HasFailure()) fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, EachBrokenAsset,
    testing::Values(BrokenAsset{"picture", "vagseen last/botal/b1.png", "VegWash.replay", false},
                    BrokenAsset{"picture", "vagseen last/botal/b1.png", "VegWash.replay", true},
                    BrokenAsset{"sheet", "vagseen last/animation.plist", "WheatFlour.replay",
                                false},
                    BrokenAsset{"sheet", "vagseen last/animation.plist", "WheatFlour.replay", true},
                    BrokenAsset{"particles", "flowerShine.plist", "VegWash.replay", false},
                    BrokenAsset{"particles", "flowerShine.plist", "VegWash.replay", true},
                    BrokenAsset{"sound", "sound/btnclick.wav", "VegWash.replay", false},
                    BrokenAsset{"sound", "sound/btnclick.wav", "VegWash.replay", true},
                    BrokenAsset{"music", "sound/mainmenu.mp3", "title.replay", false},
                    BrokenAsset{"music", "sound/mainmenu.mp3", "title.replay", true}),
    [](const auto& row) {
      return std::string(row.param.kind) + (row.param.truncate ? "CutInHalf" : "Removed");
    });

}  // namespace
