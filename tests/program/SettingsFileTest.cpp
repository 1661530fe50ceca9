// The settings file: what is written reads back the same; any damaged file
// gives the defaults and one problem naming the line, never a crash; the
// file is replaced whole or not at all.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "app/SettingsFile.h"
#include "tests/support/NotAFile.h"

namespace {

namespace fs = std::filesystem;
using bridge::PlayerSettings;

// Checks the settings text first and then the file that holds it. The early tests work on strings
// alone: writeSettings makes the text, and readSettings returns the settings with a problem, which
// is empty after a good read and comes with the defaults after a bad one. The SettingsOnDisk tests
// go through saveSettingsFile and loadSettingsFile in a temporary folder, where a problem also
// names the path. This helper gives both groups settings that differ from the defaults in several
// fields, so a value lost on the way shows up in the comparison.
PlayerSettings changed() {
  PlayerSettings s;
  s.music = false;
  s.sounds = true;
  s.volume = 40;
  s.fullscreen = true;
  s.oneButton = true;
  s.reducedMotion = true;
  s.reachedChore = "HenEggs2";
  s.language = "pt_BR";
  return s;
}

TEST(SettingsFile, WhatIsWrittenReadsBackTheSame) {
  // The defaults go round as well, so an empty chore has to read back as empty without raising a
  // problem.
  for (const PlayerSettings& s : {PlayerSettings{}, changed()}) {
    const app::SettingsRead read = app::readSettings(app::writeSettings(s));
    EXPECT_EQ(read.problem, "");
    EXPECT_EQ(read.settings, s);
  }
}

// Each switch of how the child plays goes round on its own, so no key is
// written under another's name.
TEST(SettingsFile, EachPlaySwitchReadsBackOnItsOwn) {
  // The loop walks over pointers to the bool members, so s.*on sets a single switch. Comparing the
  // whole struct then also catches a second switch that came back on with it.
  for (bool PlayerSettings::*on :
       {&PlayerSettings::oneButton, &PlayerSettings::largerPointer, &PlayerSettings::reducedMotion,
        &PlayerSettings::classroom, &PlayerSettings::hideStore}) {
    PlayerSettings s;
    s.*on = true;
    const app::SettingsRead read = app::readSettings(app::writeSettings(s));
    EXPECT_EQ(read.problem, "");
    EXPECT_EQ(read.settings, s);
  }
}

TEST(SettingsFile, TheRestTimeIsOneOfItsChoices) {
  for (const int minutes : {0, 10, 20, 30}) {
    PlayerSettings s;
    s.restMinutes = minutes;
    const app::SettingsRead read = app::readSettings(app::writeSettings(s));
    EXPECT_EQ(read.problem, "");
    EXPECT_EQ(read.settings.restMinutes, minutes);
  }
  // The value has to match as a whole: "300" starts with the permitted 30 and is still refused. A
  // blank is refused too, although a blank chore is accepted.
  for (const char* wrong : {"15", "-10", "ten", "300", ""}) {
    const app::SettingsRead read =
        app::readSettings(std::string("[family]\nrest_minutes = ") + wrong + "\n");
    EXPECT_EQ(read.settings, PlayerSettings{}) << wrong;
    EXPECT_NE(read.problem.find("line 2: rest_minutes must be 0, 10, 20 or 30"), std::string::npos)
        << read.problem;
  }
}

TEST(SettingsFile, AFamilySwitchThatIsNeitherOnNorOffNamesItsLine) {
  const app::SettingsRead read =
      app::readSettings("[sound]\nmusic = on\n[family]\nclassroom = on\nhide_store = maybe\n");
  EXPECT_EQ(read.settings, PlayerSettings{});
  EXPECT_NE(read.problem.find("line 5"), std::string::npos) << read.problem;
  EXPECT_NE(read.problem.find("hide_store"), std::string::npos) << read.problem;
}

// A file an earlier version wrote has no [play]: its switches are off, the
// rest reads as written.
TEST(SettingsFile, AFileFromBeforeThePlaySwitchesGivesThemOff) {
  const app::SettingsRead read = app::readSettings(
      "[sound]\nmusic = off\nsounds = on\nvolume = 60\n\n[screen]\nfullscreen = on\n"
      "\n[progress]\nchore = BirdHouse\n");
  EXPECT_EQ(read.problem, "");
  // Only what differs from the defaults is set here; sounds = on stands in the text but needs no
  // line, as on is its default.
  PlayerSettings expected;
  expected.music = false;
  expected.volume = 60;
  expected.fullscreen = true;
  expected.reachedChore = "BirdHouse";
  EXPECT_EQ(read.settings, expected);
}

TEST(SettingsFile, AHandEditedFileReadsAsMeant) {
  // This gathers what the reader lets pass: a comment after a semicolon, CRLF mixed with LF,
  // blanks around keys and values, capitals in any place, "yes" for on, and unknown keys or whole
  // sections, which are skipped without a problem.
  const app::SettingsRead read = app::readSettings(
      "; a parent's own notes\r\n"
      "[Sound]\r\n"
      "  Music=OFF  \r\n"
      "volume = 0\n"
      "later_key = whatever a newer version writes\n"
      "[newer section]\n"
      "anything = goes\n"
      "[PLAY]\n"
      "Larger_Pointer = yes\n"
      "[progress]\n"
      "chore =\n");
  EXPECT_EQ(read.problem, "");
  EXPECT_FALSE(read.settings.music);
  // The text never mentions sounds, so the default stays.
  EXPECT_TRUE(read.settings.sounds);
  // 0 is a real volume, the lowest one accepted; -5 and 101 are refused in the damaged cases.
  EXPECT_EQ(read.settings.volume, 0);
  EXPECT_TRUE(read.settings.largerPointer);
  EXPECT_FALSE(read.settings.oneButton);
  EXPECT_EQ(read.settings.reachedChore, "");
}

TEST(SettingsFile, ADamagedFileGivesTheDefaultsAndSaysWhereItIsWrong) {
  struct Case {
    const char* what;
    // A std::string, because one case holds a NUL byte. That case passes its length, 21, since the
    // literal alone would end at the NUL: 8 bytes for the first line, 9 up to the "o", the NUL
    // itself and 3 after it.
    std::string bytes;
    const char* problem;
  };
  const Case cases[] = {
      {"empty", "", "empty"},
      {"only blanks", " \n\r\n\t\n", "empty"},
      {"a line that is nothing", "[sound]\nmusic = off\nhello\n", "line 3: expected key = value"},
      {"a key before a section", "music = off\n", "line 1: music comes before any [section]"},
      {"an open section", "[sound\nmusic = off\n", "line 1: a section needs [name]"},
      {"a value without a key", "[sound]\n= on\n", "line 2: a value without a key"},
      {"not on or off", "[sound]\nmusic = loud\n", "line 2: music must be on or off"},
      {"a play switch not on or off", "[play]\none_button = sometimes\n",
       "line 2: one_button must be on or off"},
      {"a play switch left blank", "[sound]\nmusic = off\n[play]\nreduced_motion =\n",
       "line 4: reduced_motion must be on or off"},
      {"volume too high", "[sound]\nvolume = 101\n", "line 2: volume must be a whole number"},
      {"volume negative", "[sound]\nvolume = -5\n", "line 2: volume must be a whole number"},
      {"volume not a number", "[sound]\nvolume = 8O\n", "line 2: volume must be a whole number"},
      {"a chore with a path in it", "[progress]\nchore = ../../etc\n", "line 2: chore must be"},
      {"a language with a path in it", "[words]\nlanguage = ../de\n", "line 2: language must be"},
      {"a language of digits", "[words]\nlanguage = 42\n", "line 2: language must be"},
      {"a NUL byte", std::string("[sound]\nmusic = o\0ff\n", 21), "line 2: a control character"},
      {"too large", "[sound]\n" + std::string(70 * 1024, '#'), "larger than 64 KiB"},
  };
  for (const Case& c : cases) {
    const app::SettingsRead read = app::readSettings(c.bytes);
    EXPECT_EQ(read.settings, PlayerSettings{}) << c.what;
    EXPECT_NE(read.problem.find(c.problem), std::string::npos)
        << c.what << ": got \"" << read.problem << "\"";
  }
}

// Every prefix of a good file reads without a crash, as a whole file or as
// the defaults with a problem (the sanitizer build watches the reading).
TEST(SettingsFile, EveryTruncationReadsSafely) {
  const std::string whole = app::writeSettings(changed());
  // The bounds take in both ends, the empty text at n = 0 and the complete file at n = size.
  for (std::size_t n = 0; n <= whole.size(); ++n) {
    const app::SettingsRead read = app::readSettings(std::string_view(whole).substr(0, n));
    // No problem is demanded at each cut, since a text that ends after a complete line can be a
    // good, shorter file. What is ruled out is a problem together with half the values.
    if (!read.problem.empty()) {
      EXPECT_EQ(read.settings, PlayerSettings{}) << n;
    }
  }
}

TEST(SettingsFile, ThePathFollowsTheXdgRules) {
  // The arguments are the values of XDG_CONFIG_HOME and HOME, in that order; as they are passed
  // in, the test need not touch the real environment.
  EXPECT_EQ(app::settingsPath("/x/config", "/home/a"), "/x/config/brindlewick/settings.ini");
  EXPECT_EQ(app::settingsPath(nullptr, "/home/a"), "/home/a/.config/brindlewick/settings.ini");
  EXPECT_EQ(app::settingsPath("", "/home/a"), "/home/a/.config/brindlewick/settings.ini");
  EXPECT_EQ(app::settingsPath("relative/dir", "/home/a"),
            "/home/a/.config/brindlewick/settings.ini")
      << "a relative XDG_CONFIG_HOME is ignored";
  // With neither value there is no place for the file, and the path comes back empty.
  EXPECT_EQ(app::settingsPath(nullptr, nullptr), "");
}

// Gives each test a path inside a folder that does not exist yet. The process id in its name keeps
// test programs that run side by side apart.
class SettingsOnDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("bw-settings-" + std::to_string(getpid()));
    fs::remove_all(dir);
    path = (dir / "brindlewick" / "settings.ini").string();
  }
  void TearDown() override {
    // This form of fs::permissions throws when the folder is missing, so a test has to leave dir
    // in place, made by itself or by a save.
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(dir);
  }
  fs::path dir;
  std::string path;
};

TEST_F(SettingsOnDisk, MissingFirstThenKeptThenReplacedWholeLeavingNoTemporaryFile) {
  const app::SettingsRead first = app::loadSettingsFile(path);
  EXPECT_EQ(first.settings, PlayerSettings{});
  EXPECT_NE(first.problem.find("none saved yet"), std::string::npos) << first.problem;

  std::string error;
  ASSERT_TRUE(app::saveSettingsFile(path, changed(), error)) << error;
  EXPECT_EQ(app::loadSettingsFile(path).settings, changed());
  PlayerSettings again = changed();
  again.reachedChore = "WheatFlour";
  // The first save had to make the folder and the file; this one meets an existing file and has to
  // replace it.
  ASSERT_TRUE(app::saveSettingsFile(path, again, error)) << error;
  const app::SettingsRead read = app::loadSettingsFile(path);
  EXPECT_EQ(read.problem, "");
  EXPECT_EQ(read.settings, again);
  std::size_t files = 0;
  // Counting every entry finds a leftover whatever it is called.
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir / "brindlewick")) ++files;
  EXPECT_EQ(files, 1u) << "only settings.ini, no temporary file left";
}

TEST_F(SettingsOnDisk, ABrokenFileOnDiskNamesItselfAndGivesTheDefaults) {
  fs::create_directories(dir / "brindlewick");
  // The unnamed stream closes at the end of this statement, so the bytes are in the file before it
  // is loaded.
  std::ofstream(path) << "[sound]\nmusic = maybe\n";
  const app::SettingsRead read = app::loadSettingsFile(path);
  EXPECT_EQ(read.settings, PlayerSettings{});
  // Searching backwards from position 0 can match only at the very start, so a result of 0 means
  // that the problem begins with the path.
  EXPECT_EQ(read.problem.rfind(path + ": line 2:", 0), 0u) << read.problem;
}

// What can stand at the settings' path besides a file: each gives the
// defaults and names itself, and none is waited on (a pipe with no writer
// would hold the game before its window opens) or read without end.
TEST_F(SettingsOnDisk, ASpecialFileInPlaceOfTheSettingsIsNamedAndNeverWaitedOn) {
  std::vector<testsupport::NotAFile> cases = testsupport::notAFileCases();
  // 65537 is 64 KiB plus one byte, the smallest size that has to be refused.
  cases.push_back({"a file past the bound",
                   [](const std::string& p) { std::ofstream(p) << std::string(65537, '#'); },
                   "larger than 64 KiB"});
  for (const testsupport::NotAFile& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases put different things at the same path, so what the last one left has to go first.
    fs::remove_all(dir);
    fs::create_directories(dir / "brindlewick");
    c.make(path);
    alarm(60);  // a read that waits ends the whole test program, failing it
    const app::SettingsRead read = app::loadSettingsFile(path);
    // Cancels the pending alarm, which would otherwise end the program during some later test.
    alarm(0);
    EXPECT_EQ(read.settings, PlayerSettings{});
    EXPECT_EQ(read.problem, path + ": " + c.problem);
  }
}

TEST_F(SettingsOnDisk, AFolderThatCannotBeWrittenIsAnError) {
  if (geteuid() == 0) {
    // root writes anywhere; a file where the folder should be fails for root too.
    fs::create_directories(dir);
    std::ofstream(dir / "brindlewick") << "a file, not a folder";
  } else {
    fs::create_directories(dir / "brindlewick");
    // Read and execute stay, so the folder can still be listed and entered, but without write
    // permission no file can be created in it.
    fs::permissions(dir / "brindlewick", fs::perms::owner_read | fs::perms::owner_exec);
  }
  std::string error;
  EXPECT_FALSE(app::saveSettingsFile(path, changed(), error));
  // The text started out empty, so a failed save must have put its reason there.
  EXPECT_FALSE(error.empty());
}

}  // namespace
