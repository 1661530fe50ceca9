#pragma once
// What the game keeps between runs, wired to the desktop host (the window's
// and the page's): the settings read from their store at the start (a
// damaged one costs one log line), every change in the grown-ups' corner
// written back at once, and the chore the child reaches remembered as soon
// as it starts.
#include <functional>
#include <string>
#include <vector>

#include "app/SettingsStore.h"
#include "bridge/DesktopHost.h"
#include "bridge/PlayerSettings.h"

namespace app {

class DesktopSession {
 public:
  // An empty path keeps nothing (no HOME). `chores` are the ones the corner
  // offers; a remembered chore that is not among them is forgotten.
  DesktopSession(std::string settingsPath, std::vector<std::string> chores);
  DesktopSession(SettingsStore store, std::vector<std::string> chores);
  ~DesktopSession();
  DesktopSession(const DesktopSession&) = delete;
  DesktopSession& operator=(const DesktopSession&) = delete;

  const bridge::PlayerSettings& settings() const { return settings_; }

  // The host's options with the settings, the chores, keeping every change
  // (and telling `apply`), and starting a chore through the scene manager.
  bridge::DesktopHostOptions hostOptions(std::function<void(const bridge::PlayerSettings&)> apply);
  // From now on every chore the game starts is the host's reached chore.
  void watchScenes(bridge::DesktopHost& host);

 private:
  SettingsStore store_;
  std::vector<std::string> chores_;
  bridge::PlayerSettings settings_;
};

}  // namespace app
