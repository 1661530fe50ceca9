// Bad files never crash the game: a placeholder or an empty result, and one
// log line naming the path.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/assets/Assets.h"
#include "engine/assets/Image.h"
#include "engine/assets/Plist.h"
#include "engine/assets/SoundFile.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/DrawList.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/EngineFixture.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// Gives a test a real directory on disk as the asset root, so that broken, missing and late files
// go through the same loading code as good ones. A test writes its files with the helpers, asks
// for them by a path relative to dir, then checks the result and the lines gathered in logLines.
// Since the starting index holds no sizes, a picture that can't be loaded shows as 64x64 unless
// the test writes an index of its own.
class AssetFiles : public enginetest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Process id and test name together keep test processes that run side by side out of each
    // other's files.
    dir = fs::temp_directory_path() /
          ("bw-assets-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
    // A root as the build makes it has its size index; this one knows no sizes.
    std::ofstream(dir / Assets::kSizeIndex) << "# path\twidth\theight\n";
    // Comes last, once the directory and its index exist.
    Assets::setRoot(dir.string());
  }
  void TearDown() override {
    fs::remove_all(dir);
    EngineTest::TearDown();
  }
  // An ofstream makes no directories, so the parent comes first. Binary mode keeps bytes such as
  // 0xff and line ends as given, and the temporary stream closes at the end of its statement, so
  // the file is complete when the next line loads it.
  void write(const std::string& rel, const std::string& bytes) {
    fs::create_directories((dir / rel).parent_path());
    std::ofstream(dir / rel, std::ios::binary) << bytes;
  }
  // Fills all four channels with 200, so 120x90 takes 120 * 90 * 4 = 43200 bytes. ASSERT_TRUE
  // needs a function returning void; when it fails it leaves this helper, not the test that called
  // it.
  void writePng(const std::string& rel, int w, int h) {
    fs::create_directories((dir / rel).parent_path());
    Image img{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w * h) * 4, 200)};
    ASSERT_TRUE(writePngFile((dir / rel).string(), img));
  }
  // A file that can't be opened reads as an empty string.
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
  // The index has no row for this path, so 120x90 can only come from the picture itself.
  EXPECT_EQ(a->getContentSize(), (Size{120, 90}));
  // The same texture pointer, not just equal pixels: the second sprite shares the first one's
  // decode.
  EXPECT_EQ(a->getTexture(), b->getTexture());
  EXPECT_FALSE(Assets::isPlaceholder(*a->getTexture()));
  EXPECT_TRUE(logLines.empty());
}

struct BadImage {
  const char* what;
  std::function<void(AssetFiles&)> make;
};

// The renderers used to bleed every picture at every upload (a screenshot's
// each time); now the decode does it, once.
TEST_F(AssetFiles, APictureComesDecodedWithItsTransparentEdgeBled) {
  // 3x1: opaque red, transparent black, transparent black.
  Image img{3, 1, {255, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 0}};
  ASSERT_TRUE(writePngFile((dir / "edge.png").string(), img));
  const auto tex = Assets::texture("edge.png");
  // The middle pixel takes the red of its opaque neighbour but keeps alpha 0, so it still can't be
  // seen. The third touches no opaque pixel and stays black, which shows the bleed reaches one
  // pixel and no further.
  const std::vector<std::uint8_t> bled{255, 0, 0, 255, 255, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(tex->pixels(), bled);
  // Calls the decoder directly, without the cache, to show that the bleeding belongs to the decode
  // and isn't added by Assets::texture.
  const auto decoded = decodePicture(dir.string(), "edge.png", 1);
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(decoded->image.rgba, bled);
}

// At a scene start the cache lets go of what nothing holds: a picture no
// sprite shows is decoded again when asked for, one a sprite shows stays the
// same copy, and a broken one stays reported once.
TEST_F(AssetFiles, ReleasingUnusedPicturesKeepsTheHeldOnesAndTheirOneReport) {
  writePng("held.png", 4, 4);
  writePng("loose.png", 4, 4);
  // A path with no entry counts as 0. The test compares differences from the counts taken before
  // it starts, so earlier decodes in the same process don't matter.
  const auto decodes = [](const std::string& path) {
    const auto counts = pictureDecodeCounts();
    const auto found = counts.find(path);
    return found == counts.end() ? 0 : found->second;
  };
  const int heldBefore = decodes("held.png");
  const int looseBefore = decodes("loose.png");
  // This variable is what keeps held.png in use. The result for loose.png is dropped at once,
  // which leaves the cache as its only holder.
  const auto held = Assets::texture("held.png");
  Assets::texture("loose.png");
  Assets::texture("gone.png");
  ASSERT_EQ(logLines.size(), 1u);
  // Just loose.png counts as released: held.png is in use, and the missing gone.png adds nothing
  // to the number.
  EXPECT_EQ(Assets::releaseUnused(), 1u);
  EXPECT_EQ(Assets::cached("loose.png"), nullptr);
  EXPECT_EQ(Assets::texture("held.png"), held);
  Assets::texture("loose.png");
  Assets::texture("gone.png");
  EXPECT_EQ(decodes("held.png") - heldBefore, 1);
  // One decode before the release and one after it make 2, while held.png stays at 1.
  EXPECT_EQ(decodes("loose.png") - looseBefore, 2);
  EXPECT_EQ(logLines.size(), 1u) << "the broken picture is named once";
}

// A file that comes after the game asked for it (the page fetches some
// later): forgetting the missing pictures lets the next ask find it, while
// the pictures that were in stay as they are.
TEST_F(AssetFiles, AFileThatArrivesLaterIsFoundOnceTheMissingAreForgotten) {
  writePng("here.png", 4, 4);
  const auto here = Assets::texture("here.png");
  const auto early = Assets::texture("later.png");
  ASSERT_TRUE(Assets::isPlaceholder(*early));
  writePng("later.png", 8, 8);
  EXPECT_TRUE(Assets::isPlaceholder(*Assets::texture("later.png")))
      << "asked again, still the cache's";
  // The number returned is that of the missing pictures forgotten: later.png here, not here.png.
  EXPECT_EQ(Assets::forgetMissing(), 1u);
  const auto arrived = Assets::texture("later.png");
  EXPECT_FALSE(Assets::isPlaceholder(*arrived));
  // A width of 8 is the file's own; the placeholder would give 64.
  EXPECT_EQ(arrived->width(), 8);
  EXPECT_EQ(Assets::texture("here.png"), here) << "a picture that was in is not decoded again";
  // Nothing is left to forget, since later.png has now loaded as a real picture.
  EXPECT_EQ(Assets::forgetMissing(), 0u);
  EXPECT_EQ(logLines.size(), 1u) << "the missing picture was named when it was asked for";
}

TEST_F(AssetFiles, MissingTruncatedOrNonPngImagesGiveThePlaceholderAndOneLogLine) {
  writePng("good.png", 16, 16);
  const std::string good = read("good.png");
  // Half the bytes keep a valid PNG start, so this file fails further into the decode than the
  // text and empty ones do.
  write("truncated.png", good.substr(0, good.size() / 2));
  write("text.png", "this is not a picture");
  write("empty.png", "");
  for (const char* path : {"missing.png", "truncated.png", "text.png", "empty.png"}) {
    logLines.clear();
    auto s = Sprite::create(path);
    // The second request must add no log line, so a failure has to be remembered like a success.
    auto again = Sprite::create(path);
    EXPECT_TRUE(Assets::isPlaceholder(*s->getTexture())) << path;
    EXPECT_EQ(s->getContentSize(), (Size{64, 64})) << path;
    ASSERT_EQ(logLines.size(), 1u) << path;
    EXPECT_NE(logLines[0].find(path), std::string::npos) << logLines[0];
  }
}

// Mixes the kinds of value a loader meets: integer, real, a number written as a string, a boolean,
// and an array with a negative entry.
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
  // Stops the test here on failure, because the lines below dereference what find returns.
  ASSERT_TRUE(xml && xml->dict());
  EXPECT_EQ(xml->find("maxParticles")->number(), 30);
  EXPECT_EQ(xml->find("duration")->number(), -1);
  EXPECT_EQ(xml->find("angle")->number(), 45.5);
  // A boolean reads as a number too, true being 1.
  EXPECT_EQ(xml->find("blendAdditive")->number(), 1);
  ASSERT_TRUE(xml->find("list")->array());
  EXPECT_EQ(xml->find("list")->array()->at(0).number(), -3);
  const auto cfg = ParticleConfig::fromPlist(*xml);
  EXPECT_EQ(cfg.maxParticles, 30);
  EXPECT_TRUE(cfg.additive);
}

TEST_F(AssetFiles, MalformedPlistsGiveNothing) {
  // Ends right after a key, with no value and with the dict and plist still open.
  write("broken.plist", "<?xml version=\"1.0\"?><plist><dict><key>a</key>");
  // The signature of a binary plist followed by three stray bytes: 8 + 3 = 11.
  write("garbage.plist", std::string("bplist00\xff\xff\xff", 11));
  EXPECT_FALSE(readPlistFile((dir / "broken.plist").string()).has_value());
  EXPECT_FALSE(readPlistFile((dir / "garbage.plist").string()).has_value());
  EXPECT_FALSE(readPlistFile((dir / "missing.plist").string()).has_value());
  // A broken file still gives a system that can be reset and stepped; it just emits nothing.
  auto ps = ParticleSystem::create("broken.plist");
  ps->resetSystem();
  ps->updateParticles(1.0);
  EXPECT_EQ(ps->getParticleCount(), 0u);
  // The three direct reads above log nothing. The single line comes from ParticleSystem::create.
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
  // The rectangle is in the sheet's own coordinates, and w2.png starts where the 40 wide w1.png
  // ends.
  EXPECT_EQ(s->getTextureRect().minX(), 40);
  EXPECT_TRUE(logLines.empty());

  EXPECT_EQ(SpriteFrameCache::addSpriteFramesWithFile("no/sheet.plist"), 0);
  auto missing = Sprite::createWithSpriteFrameName("nope.png");
  EXPECT_TRUE(Assets::isPlaceholder(*missing->getTexture()));
  // One line for the missing sheet and one for the unknown frame name.
  EXPECT_EQ(logLines.size(), 2u);
}

TEST_F(AssetFiles, ABrokenPictureKeepsTheSizeTheIndexGivesIt) {
  // Columns are split by tabs because paths may hold spaces. The first row is a heading, and the
  // extra fourth column must not spoil its row. This is written after SetUp set the root, with no
  // second setRoot, so the test relies on the index being read no earlier than the first time a
  // size is needed.
  write(Assets::kSizeIndex,
        "# asset path\twidth\theight\nvagseen last/bottle1.png\t56\t130\twith a note\n"
        "vagseen last/bage.png\t120\t90\n");
  // This picture exists but can't be decoded, while bage.png has no file at all; both must take
  // their size from the index.
  write("vagseen last/bottle1.png", "half a picture");
  for (const char* path : {"vagseen last/bottle1.png", "vagseen last/bage.png"}) {
    logLines.clear();
    auto s = Sprite::create(path);
    EXPECT_TRUE(Assets::isPlaceholder(*s->getTexture())) << path;
    ASSERT_EQ(logLines.size(), 1u) << path;
    EXPECT_NE(logLines[0].find(path), std::string::npos) << logLines[0];
  }
  EXPECT_EQ(Sprite::create("vagseen last/bottle1.png")->getContentSize(), (Size{56, 130}));
  EXPECT_EQ(Sprite::create("vagseen last/bage.png")->getContentSize(), (Size{120, 90}));
  // Not in the index: the small square, as before.
  EXPECT_EQ(Sprite::create("elsewhere.png")->getContentSize(), (Size{64, 64}));
}

TEST_F(AssetFiles, ADamagedSizeIndexIsNamedOnceAndItsGoodRowsStillServe) {
  // Rows b, c, d and the one of control bytes are bad in different ways: not a number, too large,
  // negative, no columns. The good z.png comes last to show that reading goes on past them.
  write(
      Assets::kSizeIndex,
      "a.png\t10\t20\nb.png\tten\t20\nc.png\t99999999\t1\nd.png\t-3\t4\n\x01\x02\nz.png\t30\t40\n");
  Assets::setRoot(dir.string());
  EXPECT_EQ(Sprite::create("a.png")->getContentSize(), (Size{10, 20}));
  EXPECT_EQ(Sprite::create("z.png")->getContentSize(), (Size{30, 40}));
  EXPECT_EQ(Sprite::create("b.png")->getContentSize(), (Size{64, 64}));
  // Counts just the lines that name the index, because the pictures asked for here don't exist and
  // log lines of their own. Four bad rows must give one such line.
  const auto named = std::count_if(logLines.begin(), logLines.end(), [](const std::string& l) {
    return l.find(Assets::kSizeIndex) != std::string::npos;
  });
  EXPECT_EQ(named, 1) << ::testing::PrintToString(logLines);
}

TEST_F(AssetFiles, SheetFramesWithoutASizeOrOutsideTheSheetAreLeftOutWithOneLogLine) {
  writePng("sheet.png", 64, 32);
  // nan.png has no usable position, wide.png runs far past the 64 wide sheet, sizeless.png lacks
  // width and height, and notadict.png is a string. fine.png ends at 32 + 32 = 64, exactly on the
  // edge, which is still inside.
  write("sheet.plist",
        R"(<plist><dict><key>texture</key><string>sheet.png</string><key>frames</key><dict>
    <key>nan.png</key><dict><key>x</key><real>nan</real><key>y</key><real>0</real>
      <key>width</key><real>8</real><key>height</key><real>8</real></dict>
    <key>wide.png</key><dict><key>x</key><real>60</real><key>y</key><real>0</real>
      <key>width</key><real>1e30</real><key>height</key><real>8</real></dict>
    <key>sizeless.png</key><dict><key>x</key><real>0</real><key>y</key><real>0</real></dict>
    <key>notadict.png</key><string>0 0 8 8</string>
    <key>fine.png</key><dict><key>x</key><real>32</real><key>y</key><real>0</real>
      <key>width</key><real>32</real><key>height</key><real>32</real></dict>
  </dict></dict></plist>)");
  EXPECT_EQ(SpriteFrameCache::addSpriteFramesWithFile("sheet.plist"), 1);
  ASSERT_EQ(logLines.size(), 1u);
  EXPECT_NE(logLines[0].find("sheet.plist has 4 frames"), std::string::npos) << logLines[0];
  EXPECT_EQ(Sprite::createWithSpriteFrameName("fine.png")->getContentSize(), (Size{32, 32}));
  // A frame left out isn't stored at all, so looking it up gives null.
  EXPECT_EQ(SpriteFrameCache::spriteFrameByName("nan.png"), nullptr);
}

// The value is a whole plist element, tags included, so a case also chooses the type the number is
// written as.
struct BadParticleValue {
  const char* key;
  const char* value;
};

TEST_F(AssetFiles, ParticleValuesThatAreNotFiniteOrOutOfRangeAreRefusedByName) {
  // 1e400 is past the largest double, about 1.8e308. 1e39 fits a double but not a float, which
  // ends near 3.4e38.
  const BadParticleValue cases[] = {
      {"maxParticles", "<real>nan</real>"},
      {"maxParticles", "<real>1e400</real>"},
      {"maxParticles", "<real>-inf</real>"},
      {"maxParticles", "<integer>99999999999</integer>"},
      {"startColorRed", "<real>nan</real>"},
      {"finishColorAlpha", "<real>7</real>"},
      {"startColorVarianceBlue", "<real>-inf</real>"},
      {"particleLifespan", "<real>nan</real>"},
      {"speed", "<real>1e308</real>"},
      {"gravityy", "<string>-inf</string>"},
      {"startParticleSize", "<real>-40</real>"},
      {"emissionRate", "<real>inf</real>"},
      {"duration", "<real>nan</real>"},
      {"rotationEnd", "<real>1e39</real>"},
  };
  int file = 0;
  for (const auto& c : cases) {
    logLines.clear();
    // A file of its own each: a broken file is named once a process.
    const std::string path = "p" + std::to_string(++file) + ".plist";
    // The surrounding values make a system that emits without end. In the duration and
    // emissionRate cases the key stands twice, good value first, so the test relies on the later
    // one being the one read.
    write(path, std::string("<plist><dict><key>duration</key><real>-1</real><key>emissionRate</key>"
                            "<real>600</real><key>angleVariance</key><real>180</real><key>") +
                    c.key + "</key>" + c.value + "</dict></plist>");
    auto* ps = layer->addChild(ParticleSystem::create(path), 0);
    ASSERT_EQ(logLines.size(), 1u) << c.key << " " << c.value;
    EXPECT_NE(logLines[0].find(path), std::string::npos) << logLines[0];
    EXPECT_NE(logLines[0].find(c.key), std::string::npos) << logLines[0];
    ps->resetSystem();
    frames(30);
    // Holds even for the file that asks for 99999999999 particles.
    EXPECT_LE(ps->getParticleCount(), 2000u);
    // Looks at what was really drawn: a nan or infinity that got past the loader would end up in a
    // vertex position.
    for (const auto& v : SceneManager::instance().drawList().vertices()) {
      ASSERT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.position.y))
          << c.key << " " << c.value;
    }
    ps->setVisible(false);  // only the next case draws
  }
}

TEST_F(AssetFiles, ABrokenParticleFileOrSheetIsNamedOnceHoweverOftenItIsAskedFor) {
  write("broken.plist", "<plist><dict><key>maxParticles</key>");
  // Nine calls must leave three lines: the particle loader names broken.plist and absent.plist
  // once each, and the sheet loader names broken.plist once for itself.
  for (int scene = 0; scene < 3; ++scene) {
    ParticleSystem::create("broken.plist");
    ParticleSystem::create("absent.plist");
    SpriteFrameCache::addSpriteFramesWithFile("broken.plist");
  }
  EXPECT_EQ(logLines.size(), 3u) << ::testing::PrintToString(logLines);
}

TEST_F(AssetFiles, TheParticleFilesWeShipHaveNoRefusedValues) {
  // Swaps the temporary root for the real assets, so a bad value added to one of these files fails
  // here by name.
  Assets::setRoot(BW_TEST_ASSET_DIR);
  for (const char* path :
       {"flowerShine.plist", "ParticalSystem/flowerShine.plist", "shower_particle.plist"}) {
    auto ps = ParticleSystem::create(path);
    ps->resetSystem();
    ps->updateParticles(0.5);
    EXPECT_GT(ps->getParticleCount(), 0u) << path;
  }
  EXPECT_TRUE(logLines.empty()) << ::testing::PrintToString(logLines);
}

TEST_F(AssetFiles, SoundFilesThatAreMissingCutOrForeignAreNamedWithTheReason) {
  const std::string root = BW_TEST_ASSET_DIR;
  for (const char* ok : {"sound/btnclick.wav", "sound/mainmenu.mp3", "sparkle.mp3"})
    EXPECT_EQ(soundFileProblem(root + "/" + ok), std::nullopt) << ok;
  // The cut cases below are made from real sounds, so their beginnings are valid and only the end
  // is lacking.
  std::ifstream wavIn(root + "/sound/btnclick.wav", std::ios::binary),
      mp3In(root + "/sparkle.mp3", std::ios::binary);
  const std::string wav{std::istreambuf_iterator<char>(wavIn), {}},
      mp3{std::istreambuf_iterator<char>(mp3In), {}};
  struct Case {
    const char* what;
    std::string bytes;
    bool isWav;
    const char* problem;
  };
  // Cases with zero bytes give their length, since a string built from a plain literal would stop
  // at the first zero. The huge chunk claims 4294967295 bytes in a 20 byte file, and the ID3 tag
  // claims 268435455 (four 7-bit groups, all ones) with three bytes behind it.
  const Case cases[] = {
      {"empty wav", "", true, "empty"},
      {"half a wav", wav.substr(0, wav.size() / 2), true, "cut short"},
      {"wav header only", wav.substr(0, 20), true, "cut short"},
      {"text as wav", "this is not a sound at all", true, "not a WAV file"},
      {"huge chunk size", std::string("RIFF\0\0\0\0WAVEjunk\xff\xff\xff\xff", 20), true,
       "cut short"},
      {"empty mp3", "", false, "empty"},
      {"half an mp3", mp3.substr(0, mp3.size() / 2), false, "cut short"},
      {"mp3 first bytes", mp3.substr(0, 6), false, "cut short"},
      {"text as mp3", "this is not a sound at all", false, "not an MP3 file"},
      {"id3 tag past the end", std::string("ID3\x03\0\0\x7f\x7f\x7f\x7f", 10) + "abc", false,
       "cut short"},
  };
  for (const auto& c : cases) EXPECT_EQ(soundBytesProblem(c.bytes, c.isWav), c.problem) << c.what;
  // Only the file check can tell missing from empty; the bytes alone would look the same.
  EXPECT_EQ(soundFileProblem((dir / "missing.wav").string()), "missing");
}

// A picture is its root's: after another root is set, the same name shows
// that root's picture, not one decoded from the root before.
TEST_F(AssetFiles, AnotherRootShowsItsOwnPictures) {
  writePng("barn.png", 8, 8);
  // Same name but another shape, so the size alone tells which root a picture came from.
  writePng("other/barn.png", 16, 4);
  EXPECT_EQ(Sprite::create("barn.png")->getContentSize(), (Size{8, 8}));
  Assets::setRoot((dir / "other").string());
  EXPECT_EQ(Sprite::create("barn.png")->getContentSize(), (Size{16, 4}));
  // Going back must work as well: the 16x4 picture may not linger under the name.
  Assets::setRoot(dir.string());
  EXPECT_EQ(Sprite::create("barn.png")->getContentSize(), (Size{8, 8}));
}

}  // namespace
