#pragma once
// What the game keeps between runs, wired to the desktop host (the window's
// and the page's): the settings read from their store at the start (a
// damaged one costs one log line), every change in the grown-ups' corner
// written back at once, and the chore the child reaches remembered as soon
// as it starts; the farm diary beside them, with each chore the child
// finishes written in at once.
#include <functional>
#include <string>
#include <vector>

#include "app/FarmDiary.h"
#include "app/SettingsStore.h"
#include "bridge/DesktopHost.h"
#include "bridge/PlayerSettings.h"

namespace app {

class DesktopSession {
 public:
  // An empty path keeps nothing (no HOME). `chores` are the ones the corner
  // offers; a remembered chore that is not among them is forgotten.
  DesktopSession(std::string settingsPath, std::vector<std::string> chores);
  // The diary is kept beside the settings file (diary.ini); with a store,
  // wherever `diary` keeps it (nowhere when it is empty).
  DesktopSession(SettingsStore store, std::vector<std::string> chores, DiaryStore diary = {});
  ~DesktopSession();
  DesktopSession(const DesktopSession&) = delete;
  DesktopSession& operator=(const DesktopSession&) = delete;

  const bridge::PlayerSettings& settings() const { return settings_; }
  const FarmDiary& diary() const { return diary_; }
  // A grown-up wiped the diary; the empty one is written at once.
  void clearDiary();
  // Which day a chore finished now belongs to (the local calendar unless set).
  void setToday(std::function<DiaryDay()> today) { today_ = std::move(today); }

  // The host's options with the settings, the chores, keeping every change
  // (and telling `apply`), and starting a chore through the scene manager.
  bridge::DesktopHostOptions hostOptions(std::function<void(const bridge::PlayerSettings&)> apply);
  // From now on every chore the game starts is the host's reached chore, and
  // every chore left by its own way on (the next stop of the circuit, not a
  // start from the corner elsewhere) is finished in the diary.
  void watchScenes(bridge::DesktopHost& host);

 private:
  SettingsStore store_;
  std::vector<std::string> chores_;
  bridge::PlayerSettings settings_;
  DiaryStore diaryStore_;
  FarmDiary diary_;
  std::function<DiaryDay()> today_ = localToday;
  std::string running_;  // the scene on screen, by class name

  void saveDiary();
};

}  // namespace app
