/*
 * Loads the settings and the diary once in the constructor, then keeps both current through
 * callbacks. hostOptions gives the host functions that save a changed setting, show or clear the
 * diary and start a chore; watchScenes follows the scene manager to record finished chores and
 * report reached ones. The callbacks hold a pointer to this session, so it must outlive the host's
 * use of them.
 */
#include "app/DesktopSession.h"

#include <algorithm>
#include <utility>

#include "app/SceneRegistry.h"
#include "app/SettingsFile.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "scenes/Circuit.h"

namespace app {

// settingsPath is copied, not moved, because the diary's path is made from it too and arguments
// may be evaluated in any order.
DesktopSession::DesktopSession(std::string settingsPath, std::vector<std::string> chores)
    : DesktopSession(fileStore(settingsPath), std::move(chores),
                     diaryFileStore(diaryPathBeside(settingsPath))) {}

DesktopSession::DesktopSession(SettingsStore store, std::vector<std::string> chores,
                               DiaryStore diary)
    : store_(std::move(store)), chores_(std::move(chores)), diaryStore_(std::move(diary)) {
  const SettingsRead read = store_.load();
  // A first visit is said only in the whole log; anything else is a fault.
  if (read.nothingSaved) {
    eng::log("nothing kept yet (%s), so the defaults", read.problem.c_str());
  } else if (!read.problem.empty()) {
    eng::log("settings: %s; using the defaults", read.problem.c_str());
  }
  settings_ = read.settings;
  // The kept name may be of a chore that is no longer offered; dropping it here keeps it from
  // reaching the host.
  if (!settings_.reachedChore.empty() &&
      std::find(chores_.begin(), chores_.end(), settings_.reachedChore) == chores_.end()) {
    eng::log("settings: no chore named %s to go on with", settings_.reachedChore.c_str());
    settings_.reachedChore.clear();
  }
  if (diaryStore_.load) {
    DiaryRead kept = diaryStore_.load();
    if (!kept.problem.empty()) eng::log("diary: %s; the diary starts empty", kept.problem.c_str());
    diary_ = std::move(kept.diary);
  }
}

void DesktopSession::saveDiary() {
  std::string error;
  if (diaryStore_.save && !diaryStore_.save(diary_, error)) {
    eng::log("diary: %s", error.c_str());
  }
}

void DesktopSession::clearDiary() {
  diary_.clear();
  saveDiary();
}

// The scene manager outlives this session, and its callback would otherwise still point here.
DesktopSession::~DesktopSession() {
  eng::SceneManager::instance().onSceneChanged = nullptr;
}

bridge::DesktopHostOptions DesktopSession::hostOptions(
    std::function<void(const bridge::PlayerSettings&)> apply) {
  bridge::DesktopHostOptions options;
  options.settings = settings_;
  options.chores = chores_;
  options.settingsChanged = [this, apply = std::move(apply)](const bridge::PlayerSettings& s) {
    settings_ = s;
    // Applied before saving, so a change takes effect in this run even when the store cannot be
    // written.
    if (apply) apply(s);
    std::string error;
    if (!store_.save(s, error)) {
      eng::log("settings: %s", error.c_str());
    }
  };
  options.diary = [this] {
    std::vector<bridge::DiaryDayShown> days;
    const DiaryDay today = today_();
    // Today comes first, then backwards; a day without chores still gets an entry. The day of the
    // month is cut from the date text, so one ending in -07 gives 7.
    for (int back = 0; back < FarmDiary::kDaysKept; ++back) {
      const std::string date = diaryDate(today - back);  // YYYY-MM-DD
      days.push_back({std::stoi(date.substr(8, 2)), diary_.on(today - back)});
    }
    return days;
  };
  options.clearDiary = [this] { clearDiary(); };
  options.startChore = [](const std::string& chore) {
    if (const SceneEntry* entry = findScene(chore)) {
      auto& manager = eng::SceneManager::instance();
      manager.replaceScene(entry->create(manager.context()));
    }
  };
  return options;
}

void DesktopSession::watchScenes(bridge::DesktopHost& host) {
  eng::SceneManager::instance().onSceneChanged = [this, &host](eng::Scene& scene) {
    // Stores the new scene's name and yields the previous one in a single step. At the first scene
    // the previous name is empty, so nothing counts as finished.
    const std::string left = std::exchange(running_, scene.getName());
    const bool leftAChore = std::find(chores_.begin(), chores_.end(), left) != chores_.end();
    if (const auto stop = scenes::firstStopOf(left);
        leftAChore && stop && scenes::circuit()[scenes::nextStop(*stop)].scene == running_) {
      diary_.finished(today_(), left);
      saveDiary();
    }
    if (std::find(chores_.begin(), chores_.end(), running_) != chores_.end()) {
      host.choreReached(running_);
    }
  };
}

}  // namespace app
