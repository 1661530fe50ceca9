#include "app/DesktopSession.h"

#include <algorithm>

#include "app/SceneRegistry.h"
#include "app/SettingsFile.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"

namespace app {

DesktopSession::DesktopSession(std::string settingsPath, std::vector<std::string> chores)
    : DesktopSession(fileStore(std::move(settingsPath)), std::move(chores)) {}

DesktopSession::DesktopSession(SettingsStore store, std::vector<std::string> chores)
    : store_(std::move(store)), chores_(std::move(chores)) {
  const SettingsRead read = store_.load();
  if (!read.problem.empty()) eng::log("settings: %s; using the defaults", read.problem.c_str());
  settings_ = read.settings;
  if (!settings_.reachedChore.empty() &&
      std::find(chores_.begin(), chores_.end(), settings_.reachedChore) == chores_.end()) {
    eng::log("settings: no chore named %s to go on with", settings_.reachedChore.c_str());
    settings_.reachedChore.clear();
  }
}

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
    if (apply) apply(s);
    std::string error;
    if (!store_.save(s, error)) {
      eng::log("settings: %s", error.c_str());
    }
  };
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
    if (std::find(chores_.begin(), chores_.end(), scene.getName()) != chores_.end()) {
      host.choreReached(scene.getName());
    }
  };
}

}  // namespace app
