// The farm diary: the chores a circuit finishes are written in for their day
// and read back after a restart; a damaged file gives an empty diary and one
// log line; only today and the seven days before are kept.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "app/DesktopSession.h"
#include "app/FarmDiary.h"
#include "app/SettingsFile.h"
#include "bridge/DesktopHost.h"
#include "bridge/Host.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/View.h"
#include "scenes/Circuit.h"
#include "tests/support/NotAFile.h"

namespace {

namespace fs = std::filesystem;

// These tests follow the farm diary from its text form up to a whole desktop session. The first
// group builds diaries by hand, writes and reads them as text, and feeds the reader damaged bytes
// and paths that hold no ordinary file. The second group walks real scenes while a session watches
// the host, then opens further sessions over the same path to see what was kept. Dates are given
// to the diary or the session by the test, so no result depends on the day it runs.
app::DiaryDay day(const char* date) {
  app::DiaryDay d = 0;
  EXPECT_TRUE(app::parseDiaryDate(date, d)) << date;
  return d;
}

TEST(FarmDiaryFile, WhatIsWrittenReadsBackTheSame) {
  app::FarmDiary diary;
  diary.finished(day("2026-12-31"), "VegWash");
  diary.finished(day("2027-01-02"), "CowScence1");
  diary.finished(day("2027-01-02"), "HenEggs");
  // A repeat on the same day must neither add a second entry nor move the first: CowScence1 stays
  // ahead of HenEggs.
  diary.finished(day("2027-01-02"), "CowScence1");
  EXPECT_EQ(diary.on(day("2027-01-02")), (std::vector<std::string>{"CowScence1", "HenEggs"}))
      << "each chore once a day, in the order first finished";
  EXPECT_EQ(app::writeDiary(diary),
            "# Brindlewick Farm: the chores finished each day; the game writes this file.\n"
            "2026-12-31 = VegWash\n2027-01-02 = CowScence1 HenEggs\n");
  const app::DiaryRead read = app::readDiary(app::writeDiary(diary));
  EXPECT_EQ(read.problem, "");
  EXPECT_EQ(read.diary, diary);
}

TEST(FarmDiaryFile, OnlyTodayAndTheSevenDaysBeforeAreKept) {
  app::FarmDiary diary;
  diary.finished(day("2026-12-25"), "VegWash");  // eight days before the 2nd
  diary.finished(day("2026-12-26"), "HenEggs");  // seven days before
  diary.finished(day("2027-01-02"), "BirdHouse");
  // The finish on January 2 moves the window: December 26 is exactly seven days back and stays,
  // December 25 is eight back and goes, leaving two pages.
  ASSERT_EQ(diary.pages().size(), 2u);
  EXPECT_TRUE(diary.on(day("2026-12-25")).empty());
  EXPECT_EQ(diary.on(day("2026-12-26")), std::vector<std::string>{"HenEggs"});
  // The day of the latest finish counts as today even when it is earlier than a page already held,
  // so the window now ends on December 30.
  diary.finished(day("2026-12-30"), "WheatFlour");  // the clock was set back
  EXPECT_TRUE(diary.on(day("2027-01-02")).empty()) << "no day after today stays";
  EXPECT_EQ(diary.on(day("2026-12-30")), std::vector<std::string>{"WheatFlour"});
}

TEST(FarmDiaryFile, AnyDamageGivesAnEmptyDiaryAndNamesWhere) {
  struct Case {
    const char* bytes;
    const char* problem;
  };
  const Case cases[] = {
      {"2027-01-02 VegWash\n", "line 1: expected DATE = CHORES"},
      {"# ok\n2027-02-30 = VegWash\n", "line 2: \"2027-02-30\" is not a date"},
      {"yesterday = VegWash\n", "line 1: \"yesterday\" is not a date"},
      {"2027-01-02 = Veg-Wash\n", "line 1: \"Veg-Wash\" is not a chore's name"},
      {"2027-01-02 = VegWash\n2027-01-01 = HenEggs\n", "line 2: the days must come oldest first"},
      {"2027-01-02 = VegWash\n2027-01-02 = HenEggs\n", "line 2: the days must come oldest first"},
      {"2027-01-02 = Veg\x01Wash\n", "line 1: a control character"},
  };
  for (const Case& c : cases) {
    const app::DiaryRead read = app::readDiary(c.bytes);
    EXPECT_TRUE(read.diary.pages().empty()) << c.bytes;
    EXPECT_TRUE(read.problem.starts_with(c.problem)) << read.problem;
  }
  // Nine valid days in the right order, January 1 to 9, are one more than today and the seven
  // before, so only the count can be refused.
  std::string nine;
  for (int d = 1; d <= 9; ++d) nine += "2027-01-0" + std::to_string(d) + " = VegWash\n";
  EXPECT_EQ(app::readDiary(nine).problem, "more days than the diary keeps");
  // One byte past the bound, and all of it one comment line, so the size is the only ground for
  // refusing it.
  EXPECT_EQ(app::readDiary(std::string(app::kMaxDiaryBytes + 1, '#')).problem,
            "larger than 16 KiB");
}

// What can stand at the diary's path besides a file: each gives an empty
// diary and names itself, and none is waited on or read without end (the
// diary is read before the first frame, so a pipe there would hold the game).
TEST(FarmDiaryFile, WhatIsNotAFileInPlaceOfTheDiaryIsNamedAndNeverWaitedOn) {
  std::vector<testsupport::NotAFile> cases = testsupport::notAFileCases();
  cases.push_back(
      {"a file past the bound",
       [](const std::string& p) { std::ofstream(p) << std::string(app::kMaxDiaryBytes + 1, '#'); },
       "larger than 16 KiB"});
  const fs::path dir = fs::temp_directory_path() / ("bw-diary-special-" + std::to_string(getpid()));
  const std::string path = (dir / "diary.ini").string();
  for (const testsupport::NotAFile& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from an empty directory, since the one before left something of its own at
    // the same path.
    fs::remove_all(dir);
    fs::create_directories(dir);
    c.make(path);
    alarm(60);  // a read that waits ends the whole test program, failing it
    const app::DiaryRead read = app::loadDiaryFile(path);
    // Cancels the pending alarm; left running, it could end the program during a later case or
    // test.
    alarm(0);
    EXPECT_TRUE(read.diary.pages().empty());
    EXPECT_EQ(read.problem, path + ": " + c.problem);
  }
  fs::remove_all(dir);
}

// Holds what the session tests share: a settings path in a directory of their own, the log lines
// caught so far, and the circuit's chore names in circuit order.
class FarmDiarySession : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("bw-diary-" + std::to_string(getpid()));
    fs::remove_all(dir);
    path = (dir / "brindlewick/settings.ini").string();
    eng::Assets::setRoot(BW_ASSET_DIR);
    // The sink writes into this fixture's log, so TearDown must put the former sink back before
    // the fixture is gone.
    quiet = eng::setLogSink([this](std::string_view line) { log.emplace_back(line); });
    for (const scenes::CircuitStop& stop : scenes::circuit()) {
      const std::string name(stop.scene);
      // The title and the loading scene are stops on the circuit but not chores, so the session is
      // not told of them and no page should name them.
      if (name != "MainScene" && name != "LoadingScene") chores.push_back(name);
    }
  }
  void TearDown() override {
    bridge::setHostChannel(nullptr);
    eng::SceneManager::instance().reset();
    eng::setLogSink(quiet);
    fs::remove_all(dir);
  }
  static void view() {
    eng::SceneManager::instance().setView(
        std::make_unique<eng::View>("Brindlewick", eng::Size{960, 640}));
  }
  // Every stop of the circuit in turn, as its next buttons lead, from `from` to `to`.
  static void walk(scenes::Stop from, scenes::Stop to) {
    // Both ends are included, so equal arguments enter just that one stop. Each stop gets one
    // frame before the next replaces it.
    auto& sm = eng::SceneManager::instance();
    for (scenes::Stop at = from; at <= to; ++at) {
      sm.replaceScene(scenes::enterStop(sm.context(), at));
      sm.frame(1.0 / 60);
    }
  }

  fs::path dir;
  std::string path;
  std::vector<std::string> log;
  eng::LogSink quiet;
  std::vector<std::string> chores;
};

TEST_F(FarmDiarySession, ACircuitsChoresAreWrittenInAndSurviveARestart) {
  const app::DiaryDay today = day("2027-01-02");
  {
    view();
    app::DesktopSession session(path, chores);
    // Fixes the session's day, so the page looked up below is the one the chores were written to.
    session.setToday([&] { return today; });
    bridge::DesktopHost host(session.hostOptions({}));
    session.watchScenes(host);
    auto& sm = eng::SceneManager::instance();
    sm.runWithScene(scenes::enterStop(sm.context(), 0));
    sm.frame(1.0 / 60);
    // Stop 0 is already running, so the walk begins at 1. A chore counts as finished when the stop
    // after it is entered, which is why the last one is still open when this walk ends.
    walk(1, scenes::circuit().size() - 1);
    walk(0, 0);  // the last chore's next button leads to the title
    EXPECT_EQ(session.diary().on(today), chores);
    // Lets the scenes go while the host and session they ran under still exist; the block's end
    // then destroys those two.
    sm.reset();
  }
  // Drops the first run's lines, so the checks below judge only what the restart logs.
  log.clear();
  view();
  app::DesktopSession again(path, chores);
  EXPECT_EQ(again.diary().on(day("2027-01-02")), chores);
  EXPECT_TRUE(log.size() <= 1u) << "only the settings' first-run line, if any";
  for (const std::string& line : log) EXPECT_EQ(line.find("diary"), std::string::npos) << line;
  again.clearDiary();
  // A third session over the same path shows that the clearing reached the file and not just the
  // memory of the session that did it.
  app::DesktopSession cleared(path, chores);
  EXPECT_TRUE(cleared.diary().pages().empty()) << "a grown-up's clearing is kept";
}

TEST_F(FarmDiarySession, AChoreLeftForAnotherIsNotFinished) {
  view();
  app::DesktopSession session(path, chores);
  // Any fixed day number would do, as long as the lookup at the end uses the same one.
  session.setToday([] { return 20000; });
  bridge::DesktopHost host(session.hostOptions({}));
  session.watchScenes(host);
  auto& sm = eng::SceneManager::instance();
  // Reading the result without a check is sound because the fixture took the chore names from the
  // circuit itself.
  const scenes::Stop first = *scenes::firstStopOf(chores.front());
  sm.runWithScene(scenes::enterStop(sm.context(), first));
  sm.frame(1.0 / 60);
  // A grown-up starts the last chore from the corner, then the title.
  walk(*scenes::firstStopOf(chores.back()), *scenes::firstStopOf(chores.back()));
  // Goes from the last chore to the first one. Entering stop 0 from there would be the last
  // chore's own next step and would finish it, as in the circuit test.
  walk(first, first);
  EXPECT_TRUE(session.diary().on(20000).empty());
}

TEST_F(FarmDiarySession, ADamagedDiaryGivesAnEmptyOneAndOneLogLine) {
  fs::create_directories(fs::path(path).parent_path());
  // The first line is a valid day and only the second is damaged, so an empty diary shows that the
  // good page was not kept either.
  std::ofstream(app::diaryPathBeside(path)) << "2027-01-02 = VegWash\nthis is not a day\n";
  std::string error;
  // With a settings file in place the session has no first-run line to log, so the single line
  // expected below can only be the diary's.
  ASSERT_TRUE(app::saveSettingsFile(path, {}, error)) << error;
  view();
  app::DesktopSession session(path, chores);
  EXPECT_TRUE(session.diary().pages().empty());
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("diary.ini: line 2"), std::string::npos) << log[0];
}

}  // namespace
