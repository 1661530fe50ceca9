// The settings kept as one text in a store (the page's storage in the
// browser): the first visit, a damaged or oversized text and a store that
// refuses give the defaults and one named problem; a corner change and the
// chore reached are written at once and read back by the next visit.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/DesktopSession.h"
#include "app/QuietLog.h"
#include "app/SettingsStore.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"

namespace {

// A store in memory; `refuse` makes it behave as a browser without storage.
struct MemoryStore {
  std::optional<std::string> text;
  bool refuse = false;
  std::size_t askedLimit = 0;

  app::SettingsStore store() {
    app::TextStore t;
    t.name = "brindlewick.settings in the page's storage";
    t.read = [this](std::size_t limit, std::string& problem) -> std::optional<std::string> {
      askedLimit = limit;
      if (refuse) {
        problem = "the browser keeps no storage for this page";
        return std::nullopt;
      }
      if (!text) return std::nullopt;
      return text->substr(0, limit);
    };
    t.write = [this](const std::string& bytes, std::string& error) {
      if (refuse) {
        error = "the browser keeps no storage for this page";
        return false;
      }
      text = bytes;
      return true;
    };
    return app::textStore(std::move(t));
  }
};

TEST(SettingsStore, WhatCannotBeReadGivesTheDefaultsAndNamesItsProblem) {
  struct Case {
    const char* what;
    std::optional<std::string> text;
    bool refuse;
    const char* problem;
  };
  const Case cases[] = {
      {"the first visit", std::nullopt, false, "none saved yet"},
      {"a browser without storage", std::nullopt, true, "keeps no storage"},
      {"garbage", std::string("\x01\x02 [[["), false, "line 1: a control character"},
      {"an empty text", std::string(""), false, "empty"},
      {"a text too large", std::string(200 * 1024, '#'), false, "larger than 64 KiB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryStore memory{c.text, c.refuse};
    const app::SettingsRead read = memory.store().load();
    EXPECT_EQ(read.settings, bridge::PlayerSettings{});
    EXPECT_NE(read.problem.find("brindlewick.settings in the page's storage: "), std::string::npos)
        << read.problem;
    EXPECT_NE(read.problem.find(c.problem), std::string::npos) << read.problem;
    EXPECT_LE(memory.askedLimit, app::kMaxSettingsBytes + 1) << "never more than one byte past";
  }
}

// The page's console and the window's standard error get fault reports only:
// a first visit is none, while damaged or refused storage is one, named.
TEST(SettingsStore, AFirstVisitIsNoFaultButDamagedStorageIs) {
  struct Case {
    const char* what;
    std::optional<std::string> text;
    bool refuse;
    const char* fault;  // nullptr: no fault report at all
  };
  const Case cases[] = {
      {"the first visit", std::nullopt, false, nullptr},
      {"a browser without storage", std::nullopt, true, "keeps no storage"},
      {"garbage", std::string("\x01\x02 [[["), false, "a control character"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> faults;
    std::vector<std::string> all;
    const eng::LogSink before = eng::setLogSink([&](std::string_view line) {
      all.emplace_back(line);
      if (app::isFaultReport(line)) faults.emplace_back(line);
    });
    MemoryStore memory{c.text, c.refuse};
    {
      app::DesktopSession session(memory.store(), {"VegWash"});
      EXPECT_EQ(session.settings(), bridge::PlayerSettings{});
    }
    eng::setLogSink(before);
    eng::SceneManager::instance().reset();
    if (c.fault == nullptr) {
      EXPECT_TRUE(faults.empty()) << faults.front();
      ASSERT_EQ(all.size(), 1u) << "still said in the whole log";
      EXPECT_NE(all[0].find("none saved yet"), std::string::npos) << all[0];
    } else {
      ASSERT_EQ(faults.size(), 1u);
      EXPECT_NE(faults[0].find("settings: brindlewick.settings in the page's storage: "),
                std::string::npos)
          << faults[0];
      EXPECT_NE(faults[0].find(c.fault), std::string::npos) << faults[0];
    }
  }
}

TEST(SettingsStore, TheNextVisitReadsTheCornersChangeAndTheChoreReached) {
  std::vector<std::string> log;
  const eng::LogSink quiet =
      eng::setLogSink([&](std::string_view line) { log.emplace_back(line); });
  MemoryStore memory;
  {
    app::DesktopSession first(memory.store(), {"VegWash", "CowScene2"});
    bridge::PlayerSettings changed = first.settings();
    changed.music = false;
    changed.oneButton = true;
    changed.reachedChore = "CowScene2";
    first.hostOptions(nullptr).settingsChanged(changed);
  }
  ASSERT_TRUE(memory.text.has_value()) << "written at once";
  app::DesktopSession second(memory.store(), {"VegWash", "CowScene2"});
  EXPECT_FALSE(second.settings().music);
  EXPECT_TRUE(second.settings().oneButton);
  EXPECT_EQ(second.settings().reachedChore, "CowScene2");

  // A store that refuses a write says so once and the game plays on.
  memory.refuse = true;
  log.clear();
  second.hostOptions(nullptr).settingsChanged(bridge::PlayerSettings{});
  EXPECT_EQ(second.settings(), bridge::PlayerSettings{}) << "the change holds for the visit";
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("settings: brindlewick.settings in the page's storage: the browser keeps "
                        "no storage"),
            std::string::npos)
      << log[0];
  eng::setLogSink(quiet);
  eng::SceneManager::instance().reset();
}

}  // namespace
