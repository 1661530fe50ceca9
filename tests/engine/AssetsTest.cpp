// Bad files never crash the game: a placeholder or an empty result, and one
// log line naming the path.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/assets/Assets.h"
#include "engine/assets/Image.h"
#include "engine/assets/Plist.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/EngineFixture.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

class AssetFiles : public enginetest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    dir = fs::temp_directory_path() /
          ("bw-assets-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
    Assets::setRoot(dir.string());
    Assets::clearTextureCache();
    SpriteFrameCache::clear();
  }
  void TearDown() override {
    Assets::clearTextureCache();
    fs::remove_all(dir);
    EngineTest::TearDown();
  }
  void write(const std::string& rel, const std::string& bytes) {
    fs::create_directories((dir / rel).parent_path());
    std::ofstream(dir / rel, std::ios::binary) << bytes;
  }
  void writePng(const std::string& rel, int w, int h) {
    fs::create_directories((dir / rel).parent_path());
    Image img{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w * h) * 4, 200)};
    ASSERT_TRUE(writePngFile((dir / rel).string(), img));
  }
  std::string read(const std::string& rel) {
    std::ifstream in(dir / rel, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  fs::path dir;
};

TEST_F(AssetFiles, ImageSizeIsTheContentSizeAndDecodedOnce) {
  writePng("vagseen last/bage.png", 120, 90);
  auto a = Sprite::create("vagseen last/bage.png");
  auto b = Sprite::create("vagseen last/bage.png");
  EXPECT_EQ(a->getContentSize(), (Size{120, 90}));
  EXPECT_EQ(a->getTexture(), b->getTexture());
  EXPECT_FALSE(Assets::isPlaceholder(*a->getTexture()));
  EXPECT_TRUE(logLines.empty());
}

struct BadImage {
  const char* what;
  std::function<void(AssetFiles&)> make;
};

TEST_F(AssetFiles, MissingTruncatedOrNonPngImagesGiveThePlaceholderAndOneLogLine) {
  writePng("good.png", 16, 16);
  const std::string good = read("good.png");
  write("truncated.png", good.substr(0, good.size() / 2));
  write("text.png", "this is not a picture");
  write("empty.png", "");
  for (const char* path : {"missing.png", "truncated.png", "text.png", "empty.png"}) {
    logLines.clear();
    auto s = Sprite::create(path);
    auto again = Sprite::create(path);
    EXPECT_TRUE(Assets::isPlaceholder(*s->getTexture())) << path;
    EXPECT_EQ(s->getContentSize(), (Size{64, 64})) << path;
    ASSERT_EQ(logLines.size(), 1u) << path;
    EXPECT_NE(logLines[0].find(path), std::string::npos) << logLines[0];
  }
}

constexpr const char* kXmlPlist = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict>
  <key>maxParticles</key><integer>30</integer>
  <key>duration</key><real>-1</real>
  <key>angle</key><string>45.5</string>
  <key>blendAdditive</key><true/>
  <key>list</key><array><integer>-3</integer><real>2.5</real></array>
</dict></plist>)";

TEST_F(AssetFiles, AnXmlPlistFeedsTheParticleLoader) {
  write("a.plist", kXmlPlist);
  auto xml = readPlistFile((dir / "a.plist").string());
  ASSERT_TRUE(xml && xml->dict());
  EXPECT_EQ(xml->find("maxParticles")->number(), 30);
  EXPECT_EQ(xml->find("duration")->number(), -1);
  EXPECT_EQ(xml->find("angle")->number(), 45.5);
  EXPECT_EQ(xml->find("blendAdditive")->number(), 1);
  ASSERT_TRUE(xml->find("list")->array());
  EXPECT_EQ(xml->find("list")->array()->at(0).number(), -3);
  const auto cfg = ParticleConfig::fromPlist(*xml);
  EXPECT_EQ(cfg.maxParticles, 30);
  EXPECT_TRUE(cfg.additive);
}

TEST_F(AssetFiles, MalformedPlistsGiveNothing) {
  write("broken.plist", "<?xml version=\"1.0\"?><plist><dict><key>a</key>");
  write("garbage.plist", std::string("bplist00\xff\xff\xff", 11));
  EXPECT_FALSE(readPlistFile((dir / "broken.plist").string()).has_value());
  EXPECT_FALSE(readPlistFile((dir / "garbage.plist").string()).has_value());
  EXPECT_FALSE(readPlistFile((dir / "missing.plist").string()).has_value());
  auto ps = ParticleSystem::create("broken.plist");
  ps->resetSystem();
  ps->updateParticles(1.0);
  EXPECT_EQ(ps->getParticleCount(), 0u);
  EXPECT_EQ(logLines.size(), 1u);
}

TEST_F(AssetFiles, SpriteSheetFramesAndMissingSheet) {
  writePng("vagseen last/animation.png", 80, 100);
  write("vagseen last/animation.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>texture</key><string>vagseen last/animation.png</string>
  <key>frames</key><dict>
    <key>w1.png</key><dict><key>x</key><real>0</real><key>y</key><real>0</real>
      <key>width</key><real>40</real><key>height</key><real>100</real></dict>
    <key>w2.png</key><dict><key>x</key><real>40</real><key>y</key><real>0</real>
      <key>width</key><real>40</real><key>height</key><real>100</real></dict>
  </dict>
</dict></plist>)");
  EXPECT_EQ(SpriteFrameCache::addSpriteFramesWithFile("vagseen last/animation.plist"), 2);
  auto s = Sprite::createWithSpriteFrameName("w2.png");
  EXPECT_EQ(s->getContentSize(), (Size{40, 100}));
  EXPECT_EQ(s->getTextureRect().minX(), 40);
  EXPECT_TRUE(logLines.empty());

  EXPECT_EQ(SpriteFrameCache::addSpriteFramesWithFile("no/sheet.plist"), 0);
  auto missing = Sprite::createWithSpriteFrameName("nope.png");
  EXPECT_TRUE(Assets::isPlaceholder(*missing->getTexture()));
  EXPECT_EQ(logLines.size(), 2u);
}

}  // namespace
