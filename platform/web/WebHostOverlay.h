#pragma once
// The desktop host's windows (platform/host/HostOverlay) in the page: the
// exit dialog on the back key, the grown-ups' gate before a store link, and
// with ?demo-ads the stand-in banner and interstitial.
#include <vector>

#include "bridge/DesktopHost.h"
#include "platform/host/HostOverlay.h"
#include "platform/web/WebOverlay.h"

namespace platform {

class WebHostOverlay : public WebOverlay {
 public:
  // `chores` are the pictures the corner shows; its full-screen switch asks
  // the page for full screen.
  WebHostOverlay(bridge::DesktopHost& host, std::vector<ChorePicture> chores);

  bool pointer(PointerPhase phase, eng::Vec2 designPoint) override;
  bool keyReleased(int key) override;
  void update(double dt) override { windows_.update(dt); }
  void draw(eng::DrawList& list) override { windows_.draw(list); }
  std::string describe() override;
  std::optional<eng::Vec2> buttonCentre(const std::string& name) override {
    return windows_.buttonCentre(name);
  }
  void setPreload(HostOverlay::Preload preload) { windows_.setPreload(std::move(preload)); }
  // A package the page fetched later is in: the cards show their pictures.
  void picturesArrived() { windows_.picturesArrived(); }

 private:
  bridge::DesktopHost& host_;
  HostOverlay windows_;
};

}  // namespace platform
