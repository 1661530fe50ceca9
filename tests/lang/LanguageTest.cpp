// Which language the game speaks, its words from the built catalogues, and
// the pictures with words taken from the language's own folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/Language.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Catalogue.h"
#include "engine/assets/Image.h"
#include "engine/assets/Preloader.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/EngineFixture.h"

namespace fs = std::filesystem;

namespace {

// A stand-in environment: the variables a test names, nothing else.
std::vector<std::string> wantedWith(const std::map<std::string, std::string>& variables) {
  // The lookup returns a pointer into the caller's map, so the map must outlive the call. A name
  // the map lacks gives null, as getenv does for an unset variable, while a name mapped to ""
  // gives an empty string; the cases can therefore tell an empty LC_ALL from an absent one.
  return app::languagesFromEnvironment([&](const char* name) -> const char* {
    const auto it = variables.find(name);
    return it == variables.end() ? nullptr : it->second.c_str();
  });
}

// The languages the build makes, as po/LINGUAS names them.
std::vector<std::string> builtLanguages() {
  std::vector<std::string> names;
  // Cuts the comma-separated list from the front. With "de,es" the first pass keeps "de" and
  // leaves "es"; the second finds no comma, so substr takes the whole rest and the loop ends. A
  // trailing comma adds no name, but a doubled one would add an empty name.
  std::string rest = BW_LANGUAGES;
  while (!rest.empty()) {
    const auto comma = rest.find(',');
    names.push_back(rest.substr(0, comma));
    rest = comma == std::string::npos ? "" : rest.substr(comma + 1);
  }
  return names;
}

// Runs both steps as one: the environment becomes a list of wanted languages, then that list is
// matched against the asset folder. The expected results therefore hold only when the build has
// put its catalogues there.
std::string chosenWith(const std::map<std::string, std::string>& variables) {
  return app::chooseLanguage(wantedWith(variables), BW_ASSET_DIR);
}

TEST(Language, TheSystemsLocaleChoosesTheGamesLanguage) {
  const struct {
    std::map<std::string, std::string> environment;
    const char* spoken;  // "" is English
  } cases[] = {
      {{{"LANG", "de_DE.UTF-8"}}, "de"},
      {{{"LANG", "fr_FR.UTF-8"}}, "fr"},
      {{{"LANG", "fr_CA.UTF-8"}}, "fr"},
      {{{"LANG", "es_ES.UTF-8"}}, "es"},
      {{{"LANG", "es_MX"}}, "es"},
      {{{"LANG", "pt_BR.UTF-8"}}, "pt_BR"},
      {{{"LANG", "pl_PL.UTF-8"}}, "pl"},
      {{{"LANG", "de_AT.ISO-8859-1@euro"}}, "de"},
      {{{"LANG", "en_GB.UTF-8"}}, ""},
      {{{"LANG", "C.UTF-8"}}, ""},
      {{{"LANG", "POSIX"}}, ""},
      {{}, ""},
      // No Portuguese of Portugal: its words would be Brazil's, so English.
      {{{"LANG", "pt_PT.UTF-8"}}, ""},
      {{{"LANG", "ja_JP.UTF-8"}}, ""},
      // LC_ALL over LC_MESSAGES over LANG.
      {{{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "pl_PL.UTF-8"}}, "pl"},
      {{{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "pl_PL"}, {"LC_ALL", "es_ES"}}, "es"},
      {{{"LANG", "de_DE.UTF-8"}, {"LC_ALL", ""}}, "de"},
      // LANGUAGE's list first, its first language we have.
      {{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "pt_BR:pl"}}, "pt_BR"},
      {{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "ja:fr:pl"}}, "fr"},
      {{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "en:fr"}}, ""},
      {{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "ja:ko"}}, "de"},
      {{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "::"}}, "de"},
      // Beside the C locale LANGUAGE counts for nothing, as for gettext.
      {{{"LANG", "C"}, {"LANGUAGE", "de"}}, ""},
      // A value is a name, never a path out of the asset folder.
      {{{"LANG", "../../de"}}, ""},
      {{{"LANG", "de_DE/../../x"}}, ""},
  };
  for (const auto& c : cases) {
    // The rows have no names, so a failure prints the variables that were set. The map sorts them
    // by name, which need not be the order they are written in above.
    std::string shown;
    for (const auto& [name, value] : c.environment) shown += name + "=" + value + " ";
    EXPECT_EQ(chosenWith(c.environment), c.spoken) << shown;
  }
}

TEST(Language, ThePagesAndTheCommandLinesNamesChooseAsTheSystemsDo) {
  const std::string root = BW_ASSET_DIR;
  // These names are joined with a hyphen, while the answer is the name the catalogue goes by, with
  // an underscore.
  EXPECT_EQ(app::chooseLanguage({"pt-BR", "en-US", "en"}, root), "pt_BR");
  EXPECT_EQ(app::chooseLanguage({"de-CH", "de"}, root), "de");
  // Korean has no catalogue and is passed over, so the second wish decides.
  EXPECT_EQ(app::chooseLanguage({"ko-KR", "pl-PL", "en"}, root), "pl");
  // English needs no catalogue and is answered with "", so it ends the search although French is
  // there to be had.
  EXPECT_EQ(app::chooseLanguage({"en-US", "fr"}, root), "") << "the first wanted we speak wins";
  EXPECT_EQ(app::chooseLanguage({"pl"}, root + "/no-such-folder"), "")
      << "without its catalogue, no language";
}

// The words a grown-up reads outside the pictures: the window's title.
TEST(Language, EachCatalogueNamesTheGameInItsLanguage) {
  // A language missing from this table is still tested below, but only for having a title that
  // differs from the English one.
  const std::map<std::string, std::string> titles = {{"de", "Bauernhof Brindlewick"},
                                                     {"es", "La granja de Brindlewick"},
                                                     {"fr", "La ferme de Brindlewick"},
                                                     {"pl", "Farma Brindlewick"},
                                                     {"pt_BR", "Fazenda Brindlewick"}};
  for (const std::string& language : builtLanguages()) {
    SCOPED_TRACE(language);
    const auto catalogue =
        eng::Catalogue::read(std::string(BW_ASSET_DIR) + "/" + eng::Catalogue::pathFor(language));
    ASSERT_FALSE(catalogue.empty());
    const std::string title = catalogue.translate("Brindlewick Farm");
    // translate gives back its argument when it has no words for it, so an unchanged title means
    // the entry is missing.
    EXPECT_NE(title, "Brindlewick Farm");
    if (titles.count(language)) {
      EXPECT_EQ(title, titles.at(language));
    }
    EXPECT_EQ(catalogue.translate("no such words"), "no such words");
  }
}

// Gives each test a scratch folder of its own for catalogues, both whole and damaged ones. The
// base fixture is set up before the folder is made and torn down after it is removed.
class CatalogueFiles : public enginetest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The process id and the test's name keep runs that go on side by side out of each other's
    // files.
    dir = fs::temp_directory_path() /
          ("bw-words-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
  }
  void TearDown() override {
    fs::remove_all(dir);
    EngineTest::TearDown();
  }
  std::string write(const std::string& name, const std::string& bytes) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement and a
    // reader of the returned path finds all the bytes.
    std::ofstream(dir / name, std::ios::binary) << bytes;
    return (dir / name).string();
  }
  static std::string builtGerman() {
    std::ifstream in(std::string(BW_ASSET_DIR) + "/" + eng::Catalogue::pathFor("de"),
                     std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  fs::path dir;
};

TEST_F(CatalogueFiles, ADamagedCatalogueCostsItsWordsAndSaysWhichFile) {
  const std::string good = builtGerman();
  // A German catalogue that could not be opened reads as an empty string; this stops the test
  // before any damaged copies are made from it.
  ASSERT_GT(good.size(), 28u);
  std::string pointingOut = good;
  // The first word's place (the table of originals starts at byte 28), far past the end.
  pointingOut[32 + 1] = '\x7f';
  pointingOut[32 + 2] = '\x7f';
  pointingOut[32 + 3] = '\x7f';
  std::string tooMany = good;
  // The count of entries starts at byte 8. Its lower three bytes at 0x7f make it at least
  // 8,355,711 when read little-endian.
  tooMany[8] = tooMany[9] = tooMany[10] = '\x7f';
  const struct {
    const char* what;
    std::string bytes;
    const char* said;
  } cases[] = {
      {"empty", "", "too short"},
      {"text", "Name=Bauernhof Brindlewick\n", "wrong magic number"},
      {"cut after the magic number", good.substr(0, 6), "cut short"},
      {"cut in the middle", good.substr(0, good.size() / 2), "outside the file"},
      {"an entry pointing past the end", pointingOut, "outside the file"},
      {"more entries than bytes", tooMany, "more entries"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Emptied for each case, so that the count of one below belongs to this case alone.
    logLines.clear();
    // Every case reuses the name; opening the file for writing truncates it, so nothing of a
    // longer case before it remains.
    const std::string path = write("broken.mo", c.bytes);
    const auto catalogue = eng::Catalogue::read(path);
    EXPECT_TRUE(catalogue.empty());
    EXPECT_EQ(catalogue.translate("Brindlewick Farm"), "Brindlewick Farm") << "said in English";
    // Must be an ASSERT, since the next lines index the first entry.
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find(path), std::string::npos) << logLines[0];
    EXPECT_NE(logLines[0].find(c.said), std::string::npos) << logLines[0];
  }
  logLines.clear();
  EXPECT_TRUE(eng::Catalogue::read((dir / "none.mo").string()).empty());
  EXPECT_EQ(logLines.size(), 1u) << "a missing catalogue is said too";
  logLines.clear();
  // The undamaged bytes, written and read the same way, must work without a word in the log; this
  // shows that the damage alone caused the failures above.
  EXPECT_EQ(eng::Catalogue::read(write("good.mo", good)).translate("Brindlewick Farm"),
            "Bauernhof Brindlewick");
  EXPECT_TRUE(logLines.empty());
}

// The pictures with words: a language's own folder first, the plain one else.
class LanguagePictures : public CatalogueFiles {
 protected:
  void SetUp() override {
    CatalogueFiles::SetUp();
    // Root, language, density and texture cache are static state shared with other tests. The
    // cache is emptied so that no texture loaded from another root answers for these names.
    eng::Assets::setRoot(dir.string());
    eng::Assets::clearTextureCache();
    // Each file gets a shade of its own, so one byte of a loaded texture tells which file it came
    // from.
    paint("sign.png", 200);
    paint("lang/de/sign.png", 40);
    paint("@2x/lang/de/sign.png", 90, 2);
    paint("plain.png", 120);
    // The size table knows the English pictures; a language's own is the same size.
    write(eng::Assets::kSizeIndex, "sign.png\t4\t4\nplain.png\t4\t4\n");
  }
  void TearDown() override {
    // Puts the shared state back before the base class removes the folder the root points to.
    eng::Assets::setLanguage({});
    eng::Assets::setDensity(1);
    eng::Assets::clearTextureCache();
    eng::Assets::setRoot(BW_ASSET_DIR);
    CatalogueFiles::TearDown();
  }
  void paint(const std::string& rel, std::uint8_t shade, int scale = 1) {
    fs::create_directories((dir / rel).parent_path());
    // At scale 1 the picture is 4 by 4, which is 64 bytes of RGBA; at scale 2 it is 8 by 8, 256
    // bytes. Every byte, alpha included, is the shade.
    const int side = 4 * scale;
    eng::Image img{side, side, std::vector<std::uint8_t>(std::size_t(side * side) * 4, shade)};
    ASSERT_TRUE(eng::writePngFile((dir / rel).string(), img));
  }
  // The shade of the picture a sprite of that path shows.
  static int shadeOf(const std::string& rel) {
    const auto sprite = eng::Sprite::create(rel);
    // All bytes of a painted picture are equal, so the first stands for the rest. No pixels gives
    // -1, which no shade can equal.
    return sprite->getTexture()->pixels().empty() ? -1 : sprite->getTexture()->pixels()[0];
  }
};

TEST_F(LanguagePictures, APictureWithWordsComesFromItsLanguagesFolder) {
  EXPECT_EQ(shadeOf("sign.png"), 200) << "English: the plain set";
  eng::Assets::setLanguage("de");
  EXPECT_EQ(shadeOf("sign.png"), 40) << "German: its own picture, the cache emptied";
  EXPECT_EQ(shadeOf("plain.png"), 120) << "a picture without words is the plain one";
  eng::Assets::setDensity(2);
  EXPECT_EQ(shadeOf("sign.png"), 90) << "the language's crisp picture";
  eng::Assets::setDensity(1);
  eng::Assets::setLanguage("fr");
  EXPECT_EQ(shadeOf("sign.png"), 200) << "no French picture: the plain one";
  // The message is built only when the check fails, so front() is not called on an empty log.
  EXPECT_TRUE(logLines.empty()) << logLines.front() << " (of " << logLines.size() << ")";
}

TEST_F(LanguagePictures, ThePreloaderDecodesTheLanguagesPictureAndDropsAnotherLanguages) {
  eng::Assets::setLanguage("de");
  {
    eng::Preloader preloader(nullptr);
    preloader.alsoWant({"sign.png"});
    preloader.finishAll();
    // Counted after the preloader has finished, so creating the sprite must add nothing. The count
    // is kept under the plain name, and at() throws if the picture was never decoded.
    const auto before = eng::pictureDecodeCounts().at("sign.png");
    EXPECT_EQ(shadeOf("sign.png"), 40);
    EXPECT_EQ(eng::pictureDecodeCounts().at("sign.png"), before) << "taken from the preloader";
  }
  // Without this the German texture from the block above could answer the last check.
  eng::Assets::clearTextureCache();
  // Asked for in German, the language changed before the decode is taken in.
  eng::Preloader preloader(nullptr, 0);
  preloader.alsoWant({"sign.png"});
  // The order matters: the wish is made in German and finished in English. A result of 40 at the
  // end would mean the German decode was kept.
  eng::Assets::setLanguage({});
  preloader.finishAll();
  EXPECT_EQ(shadeOf("sign.png"), 200) << "a decode made for German is not shown in English";
}

}  // namespace
