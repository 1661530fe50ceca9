#pragma once
// The desktop host's windows (platform/host/HostOverlay) in the SDL window:
// SDL's mouse and key events turned into the overlay's calls, the links that
// pass the gate opened in the system browser, the corner's full-screen switch
// applied to the window.
#include <SDL.h>

#include <optional>
#include <string>
#include <vector>

#include "bridge/DesktopHost.h"
#include "platform/host/HostOverlay.h"
#include "platform/sdl/WindowOverlay.h"

namespace platform {

// Opens the address in the system browser (SDL_OpenURL, xdg-open on Linux);
// a failure is one log line.
void openInSystemBrowser(const std::string& address);

class DesktopHostOverlay : public WindowOverlay {
 public:
  // Loads its pictures from the asset root, which must be set by now, and
  // hands the host openInSystemBrowser for the links that pass the gate.
  // `chores` are the pictures the corner shows for the host's chores.
  explicit DesktopHostOverlay(bridge::DesktopHost& host, std::vector<ChorePicture> chores = {});

  bool handleEvent(const SDL_Event& event, eng::Vec2 designPoint) override;
  void update(double dt) override { windows_.update(dt); }
  void draw(eng::DrawList& list) override { windows_.draw(list); }

  std::optional<eng::Vec2> buttonCentre(const std::string& name) const {
    return windows_.buttonCentre(name);
  }
  const eng::Node& root() const { return windows_.root(); }
  void setPreload(HostOverlay::Preload preload) { windows_.setPreload(std::move(preload)); }

 private:
  HostOverlay windows_;
  SDL_Window* window_ = nullptr;  // the window of the last pointer event
};

}  // namespace platform
