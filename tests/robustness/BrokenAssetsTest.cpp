// Each kind of asset broken in turn in a copy of the built asset folder
// (removed, cut in half, a pipe or an endless device or a folder in its place,
// another picture of another size), and the scene that uses it played by its
// replay: the game must not crash or hang, must name the file in exactly one
// log line and once on stderr, and the replay (which ends by finishing the
// chore) must still pass.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/replay/GameBinary.h"
#include "tests/replay/TraceReader.h"

namespace {
namespace fs = std::filesystem;

enum class Broken {
  Removed,
  CutInHalf,
  Pipe,           // a FIFO no one writes to
  EndlessDevice,  // a link to /dev/zero
  Folder,
  OtherPicture,  // the background, of another size, in its place
};

const char* howBroken(Broken how) {
  switch (how) {
    case Broken::Removed:
      return "Removed";
    case Broken::CutInHalf:
      return "CutInHalf";
    case Broken::Pipe:
      return "APipe";
    case Broken::EndlessDevice:
      return "AnEndlessDevice";
    case Broken::Folder:
      return "AFolder";
    case Broken::OtherPicture:
      return "AnotherPicture";
  }
  return "?";
}

struct BrokenAsset {
  const char* kind;
  const char* file;    // under the asset root
  const char* replay;  // under tests/replays
  Broken how;
};

void PrintTo(const BrokenAsset& b, std::ostream* os) {
  *os << b.kind << " " << b.file << " " << howBroken(b.how);
}

void breakFile(const fs::path& root, const fs::path& file, Broken how) {
  const fs::path at = root / file;
  if (how == Broken::CutInHalf) {
    fs::resize_file(at, fs::file_size(at) / 2);
    return;
  }
  fs::remove(at);
  switch (how) {
    case Broken::Pipe:
      ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0) << at;
      break;
    case Broken::EndlessDevice:
      fs::create_symlink("/dev/zero", at);
      break;
    case Broken::Folder:
      fs::create_directory(at);
      break;
    case Broken::OtherPicture:
      fs::copy_file(root / "main page/bg.png", at);
      break;
    default:
      break;
  }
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
  const std::string name = std::string(b.kind) + "-" + howBroken(b.how);
  const fs::path dir = fs::path(testing::TempDir()) / ("bw-broken-" + name);
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path assets = dir / "assets";
  fs::copy(BW_ASSET_DIR, assets, fs::copy_options::recursive);
  ASSERT_TRUE(fs::is_regular_file(assets / b.file)) << b.file;
  breakFile(assets, b.file, b.how);
  if (HasFatalFailure()) return;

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
  // The terminal hears of it as the trace does, once.
  int said = 0;
  for (std::size_t at = exit.err.find(b.file); at != std::string::npos;
       at = exit.err.find(b.file, at + 1))
    ++said;
  EXPECT_EQ(said, 1) << "stderr:\n" << exit.err;
  if (!HasFailure()) fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, EachBrokenAsset,
    testing::Values(
        BrokenAsset{"picture", "vagseen last/botal/b1.png", "VegWash.replay", Broken::Removed},
        BrokenAsset{"picture", "vagseen last/botal/b1.png", "VegWash.replay", Broken::CutInHalf},
        BrokenAsset{"picture", "vagseen last/botal/b1.png", "VegWash.replay", Broken::Pipe},
        BrokenAsset{"picture", "vagseen last/botal/b1.png", "VegWash.replay",
                    Broken::EndlessDevice},
        BrokenAsset{"picture", "vagseen last/botal/b1.png", "VegWash.replay", Broken::Folder},
        BrokenAsset{"picture", "vagseen last/botal/b1.png", "VegWash.replay", Broken::OtherPicture},
        BrokenAsset{"sheet", "vagseen last/animation.plist", "WheatFlour.replay", Broken::Removed},
        BrokenAsset{"sheet", "vagseen last/animation.plist", "WheatFlour.replay",
                    Broken::CutInHalf},
        BrokenAsset{"sheet", "vagseen last/animation.plist", "WheatFlour.replay", Broken::Pipe},
        BrokenAsset{"particles", "flowerShine.plist", "VegWash.replay", Broken::Removed},
        BrokenAsset{"particles", "flowerShine.plist", "VegWash.replay", Broken::CutInHalf},
        BrokenAsset{"particles", "flowerShine.plist", "VegWash.replay", Broken::EndlessDevice},
        BrokenAsset{"particles", "flowerShine.plist", "VegWash.replay", Broken::Folder},
        BrokenAsset{"sound", "sound/btnclick.wav", "VegWash.replay", Broken::Removed},
        BrokenAsset{"sound", "sound/btnclick.wav", "VegWash.replay", Broken::CutInHalf},
        BrokenAsset{"sound", "sound/btnclick.wav", "VegWash.replay", Broken::Pipe},
        BrokenAsset{"sound", "sound/btnclick.wav", "VegWash.replay", Broken::Folder},
        BrokenAsset{"music", "sound/mainmenu.mp3", "title.replay", Broken::Removed},
        BrokenAsset{"music", "sound/mainmenu.mp3", "title.replay", Broken::CutInHalf},
        BrokenAsset{"music", "sound/mainmenu.mp3", "title.replay", Broken::EndlessDevice},
        // The lists the build writes beside the pictures.
        BrokenAsset{"sizeIndex", "image-sizes.tsv", "VegWash.replay", Broken::Removed},
        BrokenAsset{"sizeIndex", "image-sizes.tsv", "VegWash.replay", Broken::Pipe},
        BrokenAsset{"sizeIndex", "image-sizes.tsv", "VegWash.replay", Broken::EndlessDevice},
        BrokenAsset{"sizeIndex", "image-sizes.tsv", "VegWash.replay", Broken::Folder},
        BrokenAsset{"pictureList", "pictures/vegwash-cow1.txt", "VegWash.replay", Broken::Removed},
        BrokenAsset{"pictureList", "pictures/vegwash-cow1.txt", "VegWash.replay", Broken::Pipe},
        BrokenAsset{"pictureList", "pictures/vegwash-cow1.txt", "VegWash.replay",
                    Broken::EndlessDevice}),
    [](const auto& row) { return std::string(row.param.kind) + howBroken(row.param.how); });

}  // namespace
