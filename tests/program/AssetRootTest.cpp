// Where the program finds its pictures and sounds: moved or installed, it
// looks beside itself; an explicit choice that is wrong is an error naming it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/AssetRoot.h"

namespace {

namespace fs = std::filesystem;

// Builds a small tree of folders in the temporary directory for each fixture test and asks
// findAssetRoot to choose among them. The sources go in as four strings, in the order option,
// variable, the binary's folder, the build's folder, with an empty string for a source not given.
// A choice that works comes back in path with error empty, and a refused one the other way round.
// The last test needs no tree and asks the running process for its own folder.
class AssetRootTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("bw-asset-root-" + std::to_string(getpid()));
    // A run that stopped before TearDown can leave its folder behind, and process ids are reused.
    fs::remove_all(root);
    // An installed tree: usr/bin/ and usr/share/brindlewick/ side by side.
    fs::create_directories(root / "usr/bin");
    makeAssets(root / "usr/share/brindlewick");
    makeAssets(root / "build/assets");
    fs::create_directories(root / "empty");
  }
  void TearDown() override { fs::remove_all(root); }

  static void makeAssets(const fs::path& dir) {
    fs::create_directories(dir / "main page");
    std::ofstream(dir / "main page/bg.png") << "png";
  }

  std::string p(const char* relative) const { return (root / relative).string(); }

  fs::path root;
};

TEST_F(AssetRootTest, EachSourceInItsOrder) {
  struct Case {
    const char* what;
    app::AssetRootSources sources;
    std::string expected;
  };
  // From usr/bin the answer is its neighbour usr/share/brindlewick. build/app has no such
  // neighbour, so the fourth source answers.
  const Case cases[] = {
      {"installed: beside the binary",
       {"", "", p("usr/bin"), p("build/assets")},
       p("usr/share/brindlewick")},
      {"a build tree's binary: the build's folder",
       {"", "", p("build/app"), p("build/assets")},
       p("build/assets")},
      {"the variable over both", {"", p("build/assets"), p("usr/bin"), ""}, p("build/assets")},
      {"the option over everything",
       {p("build/assets"), p("usr/share/brindlewick"), p("usr/bin"), ""},
       p("build/assets")},
  };
  for (const Case& c : cases) {
    const app::AssetRoot found = app::findAssetRoot(c.sources);
    EXPECT_EQ(found.path, c.expected) << c.what;
    EXPECT_TRUE(found.error.empty()) << c.what << ": " << found.error;
  }
}

TEST_F(AssetRootTest, AWrongChoiceIsAnErrorNamingItNeverAnotherFolder) {
  struct Case {
    const char* what;
    app::AssetRootSources sources;
    std::string named;
  };
  // The first two rows keep good folders within reach through the later sources, so quietly
  // falling back to one would fill path and fail here.
  const Case cases[] = {
      {"option", {p("empty"), "", p("usr/bin"), p("build/assets")}, "--assets"},
      {"variable", {"", p("empty"), p("usr/bin"), p("build/assets")}, "BRINDLEWICK_ASSETS"},
      {"nowhere", {"", "", p("empty"), p("empty/none")}, "--assets DIR"},
  };
  for (const Case& c : cases) {
    const app::AssetRoot found = app::findAssetRoot(c.sources);
    EXPECT_TRUE(found.path.empty()) << c.what;
    EXPECT_NE(found.error.find(c.named), std::string::npos) << c.what << ": " << found.error;
    EXPECT_NE(found.error.find("main page/bg.png"), std::string::npos) << found.error;
  }
}

TEST(RunningBinary, IsTheTestsOwnFolder) {
  const std::string dir = app::runningBinaryDir();
  ASSERT_FALSE(dir.empty());
  EXPECT_TRUE(fs::exists(fs::path(dir) / "program_tests"));
}

}  // namespace
