// The preloader decodes pictures before a scene asks for them, with worker
// threads or (where there are none) a slice a frame on the main thread; a
// scene that asks early, a broken file or a change of picture set must give
// exactly what loading without it gives.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/assets/Assets.h"
#include "engine/assets/Image.h"
#include "engine/assets/Preloader.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "tests/engine/EngineFixture.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// Workers: 0 is the browser's way, without threads.
class PreloaderTest : public enginetest::EngineTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    dir = fs::temp_directory_path() /
          ("bw-preload-" + std::to_string(::getpid()) + "-" + std::to_string(GetParam()));
    fs::create_directories(dir);
    // A root as the build makes it has its size index; this one knows no sizes.
    std::ofstream(dir / Assets::kSizeIndex) << "# path\twidth\theight\n";
    Assets::setRoot(dir.string());
    Assets::setDensity(1);
    Assets::clearTextureCache();
  }
  void TearDown() override {
    Assets::setDensity(1);
    Assets::clearTextureCache();
    fs::remove_all(dir);
    EngineTest::TearDown();
  }
  // A picture of one grey level, so each file's pixels say which it is.
  void writePng(const std::string& rel, int w, int h, std::uint8_t level) {
    fs::create_directories((dir / rel).parent_path());
    Image img{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w * h) * 4, level)};
    ASSERT_TRUE(writePngFile((dir / rel).string(), img));
  }
  std::unique_ptr<Preloader> make(Preloader::Plan plan = nullptr) {
    return std::make_unique<Preloader>(std::move(plan), GetParam());
  }
  static bool has(const std::vector<std::shared_ptr<Texture>>& list, const std::string& path) {
    return std::any_of(list.begin(), list.end(), [&](const auto& t) { return t->path() == path; });
  }
  fs::path dir;
};

TEST_P(PreloaderTest, WantedPicturesAreDecodedIntoTheCacheAndReadyToUpload) {
  writePng("a.png", 10, 20, 50);
  writePng("b/c.png", 30, 40, 60);
  auto preloader = make();
  preloader->want({"a.png", "b/c.png"});
  preloader->finishAll();
  ASSERT_EQ(preloader->ready().size(), 2u);
  EXPECT_TRUE(has(preloader->ready(), "a.png"));
  EXPECT_TRUE(has(preloader->ready(), "b/c.png"));
  // The scene then decodes nothing: the files could be gone.
  fs::remove_all(dir / "a.png");
  fs::remove_all(dir / "b");
  const auto a = Assets::texture("a.png");
  const auto c = Assets::texture("b/c.png");
  EXPECT_FALSE(Assets::isPlaceholder(*a));
  EXPECT_EQ(c->width(), 30);
  EXPECT_EQ(c->height(), 40);
  EXPECT_NE(std::find(preloader->ready().begin(), preloader->ready().end(), a),
            preloader->ready().end());
  EXPECT_TRUE(logLines.empty());
}

TEST_P(PreloaderTest, APictureAlreadyCachedIsReadyAtOnceAndAnUnwantedOneIsNotDecoded) {
  writePng("kept.png", 8, 8, 10);
  writePng("dropped.png", 8, 8, 20);
  const auto kept = Assets::texture("kept.png");
  auto preloader = make();
  preloader->want({"dropped.png"});
  preloader->want({"kept.png"});  // the plan changed before the decode began
  EXPECT_EQ(preloader->ready(), std::vector<std::shared_ptr<Texture>>{kept});
  preloader->finishAll();
  EXPECT_EQ(preloader->ready().size(), 1u);
  // Without workers nothing is decoded before a frame asks: the dropped one never is.
  if (GetParam() == 0) {
    EXPECT_EQ(Assets::cached("dropped.png"), nullptr);
  }
}

TEST_P(PreloaderTest, APictureAskedForBeforeItsDecodeFinishesIsStillRight) {
  constexpr int kCount = 12;
  for (int i = 0; i < kCount; ++i) {
    writePng("big" + std::to_string(i) + ".png", 700, 500, static_cast<std::uint8_t>(10 + i));
  }
  std::vector<std::string> paths;
  for (int i = 0; i < kCount; ++i) paths.push_back("big" + std::to_string(i) + ".png");
  auto preloader = make();
  preloader->want(paths);
  // The scene asks at once, last first: queued, in flight or finished.
  for (int i = kCount - 1; i >= 0; --i) {
    const auto tex = Assets::texture(paths[static_cast<std::size_t>(i)]);
    ASSERT_FALSE(Assets::isPlaceholder(*tex)) << paths[static_cast<std::size_t>(i)];
    EXPECT_EQ(tex->width(), 700);
    EXPECT_EQ(tex->pixels()[0], 10 + i);
    EXPECT_EQ(tex->pixels().back(), 10 + i);
  }
  preloader->finishAll();
  // One texture per picture: what the preloader hands on is what the scene drew.
  for (const auto& tex : preloader->ready()) EXPECT_EQ(tex, Assets::texture(tex->path()));
  EXPECT_TRUE(logLines.empty());
}

TEST_P(PreloaderTest, ABrokenOrMissingPictureStillGivesItsPlaceholderAndOneLogLine) {
  writePng("good.png", 16, 16, 90);
  { std::ofstream(dir / "broken.png", std::ios::binary) << "\x89PNG\r\n\x1a\n not really"; }
  std::ofstream(dir / Assets::kSizeIndex) << "broken.png\t24\t12\n";
  auto preloader = make();
  preloader->want({"broken.png", "missing.png", "good.png"});
  preloader->finishAll();
  EXPECT_EQ(preloader->ready().size(), 1u);
  EXPECT_TRUE(logLines.empty()) << "the log line belongs to the moment a scene asks";
  const auto broken = Assets::texture("broken.png");
  EXPECT_TRUE(Assets::isPlaceholder(*broken));
  EXPECT_EQ(broken->width(), 24) << "the sized placeholder keeps the hit box";
  EXPECT_EQ(broken->height(), 12);
  EXPECT_TRUE(Assets::isPlaceholder(*Assets::texture("missing.png")));
  Assets::texture("broken.png");
  ASSERT_EQ(logLines.size(), 2u);
  EXPECT_NE(logLines[0].find("broken.png"), std::string::npos);
  EXPECT_NE(logLines[1].find("missing.png"), std::string::npos);
}

TEST_P(PreloaderTest, ADecodeForTheOtherPictureSetIsNotKept) {
  writePng("tree.png", 20, 30, 40);
  writePng(std::string(Assets::kCrispFolder) + "tree.png", 40, 60, 41);
  auto preloader = make();
  preloader->want({"tree.png"});
  Assets::setDensity(2);  // the window grew before the decode was taken in
  preloader->finishAll();
  EXPECT_TRUE(preloader->ready().empty());
  const auto tree = Assets::texture("tree.png");
  EXPECT_EQ(tree->density(), 2);
  EXPECT_EQ(tree->pixelWidth(), 40);
  EXPECT_EQ(tree->width(), 20);
  EXPECT_EQ(tree->pixels()[0], 41);
}

TEST_P(PreloaderTest, TheSceneManagerAsksThePlanAtEachSceneAndTakesPicturesInEachFrame) {
  writePng("next/one.png", 8, 8, 1);
  writePng("next/two.png", 8, 8, 2);
  std::vector<std::string> asked;
  auto& manager = SceneManager::instance();
  manager.setPreloader(make([&asked](const Scene& scene) {
    asked.push_back(scene.getName());
    return scene.getName() == "First" ? std::vector<std::string>{"next/one.png", "next/two.png"}
                                      : std::vector<std::string>{};
  }));
  auto first = Scene::create(SceneManager::instance().context());
  first->setName("First");
  manager.runWithScene(std::move(first));
  ASSERT_NE(manager.preloader(), nullptr);
  for (int i = 0; i < 600 && manager.preloader()->ready().size() < 2; ++i) {
    if (i > 0) ::usleep(1000);
    frames(1);
  }
  EXPECT_EQ(manager.preloader()->ready().size(), 2u);
  auto second = Scene::create(SceneManager::instance().context());
  second->setName("Second");
  manager.replaceScene(std::move(second));
  frames(1);
  // The fixture's nameless scene ran when the preloader came.
  EXPECT_EQ(asked, (std::vector<std::string>{"", "First", "Second"}));
  EXPECT_TRUE(manager.preloader()->ready().empty());
  manager.reset();
  EXPECT_EQ(manager.preloader(), nullptr);
}

TEST_P(PreloaderTest, AHeldPreloaderDecodesNothingAheadUntilTheFirstPictureIsShown) {
  writePng("ahead.png", 8, 8, 3);
  writePng("asked.png", 8, 8, 4);
  const auto before = pictureDecodeCounts();
  auto preloader = make();
  preloader->holdUntilFirstPicture();
  preloader->want({"ahead.png", "asked.png"});
  for (int i = 0; i < 20; ++i) {
    preloader->adoptFinished();
    ::usleep(1000);
  }
  EXPECT_TRUE(preloader->ready().empty());
  EXPECT_EQ(pictureDecodeCounts(), before) << "nothing decoded ahead";
  // A scene's own ask is never held back.
  EXPECT_EQ(Assets::texture("asked.png")->pixels()[0], 4);
  preloader->firstPictureShown();
  for (int i = 0; i < 600 && !Assets::cached("ahead.png"); ++i) {
    ::usleep(1000);
    preloader->adoptFinished();
  }
  ASSERT_NE(Assets::cached("ahead.png"), nullptr);
  auto decodedSince = [&before](const std::string& path) {
    const auto earlier = before.find(path);
    return pictureDecodeCounts()[path] - (earlier == before.end() ? 0 : earlier->second);
  };
  EXPECT_EQ(decodedSince("ahead.png"), 1);
  EXPECT_EQ(decodedSince("asked.png"), 1) << "the picture the scene took is not decoded again";
}

// A scene keeps the pictures it was expected to draw and the ones of what
// follows it; every other picture nothing holds goes, so no picture of a
// scene long gone stays decoded. Each picture is one copy: the one in the
// cache is the one handed to the renderer, and the preloader keeps no other.
TEST_P(PreloaderTest, AtEachSceneStartOnlyItsOwnAndItsSuccessorsPicturesStay) {
  for (const char* p : {"a/1.png", "b/1.png", "c/1.png", "d/1.png"}) writePng(p, 8, 8, 9);
  // a leads to b, b to c, c to d.
  auto& manager = SceneManager::instance();
  manager.setPreloader(make([](const Scene& scene) {
    if (scene.getName() == "A") return std::vector<std::string>{"b/1.png"};
    if (scene.getName() == "B") return std::vector<std::string>{"c/1.png"};
    if (scene.getName() == "C") return std::vector<std::string>{"d/1.png"};
    return std::vector<std::string>{};
  }));
  auto start = [&](const char* name) {
    auto scene = Scene::create(SceneManager::instance().context());
    scene->setName(name);
    manager.replaceScene(std::move(scene));
    frames(1);
    manager.preloader()->finishAll();
  };
  Assets::texture("a/1.png");  // the first scene's own, taken by nobody
  start("A");
  EXPECT_NE(Assets::cached("b/1.png"), nullptr);
  ASSERT_EQ(manager.preloader()->ready().size(), 1u);
  EXPECT_EQ(manager.preloader()->ready()[0], Assets::cached("b/1.png"));
  EXPECT_FALSE(manager.preloader()->take("b/1.png").has_value()) << "no second copy is kept";
  start("B");
  EXPECT_EQ(Assets::cached("a/1.png"), nullptr) << "two scenes back: let go";
  EXPECT_NE(Assets::cached("b/1.png"), nullptr) << "the running scene's own";
  EXPECT_NE(Assets::cached("c/1.png"), nullptr) << "what follows it";
  start("C");
  EXPECT_EQ(Assets::cached("b/1.png"), nullptr);
  EXPECT_NE(Assets::cached("c/1.png"), nullptr);
  EXPECT_NE(Assets::cached("d/1.png"), nullptr);
  manager.reset();
}

INSTANTIATE_TEST_SUITE_P(Workers, PreloaderTest, ::testing::Values(0, 1, 3),
                         [](const auto& param) { return "workers" + std::to_string(param.param); });

}  // namespace
