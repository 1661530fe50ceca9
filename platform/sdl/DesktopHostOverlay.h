#pragma once
// The desktop host's windows drawn over the game: the demo banner, the demo
// interstitial card, the exit dialog, the parental gate before a store link
// or the grown-ups' corner, the corner's card and its about card. While a
// modal one shows it takes every pointer and key event (the game sees none,
// except the release of a press it already had); the banner takes only the
// clicks that land on it.
#include <SDL.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bridge/DesktopHost.h"
#include "engine/scene/Node.h"
#include "platform/sdl/CornerPictures.h"
#include "platform/sdl/WindowOverlay.h"

namespace eng {
class Sprite;
class Texture;
}  // namespace eng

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
  ~DesktopHostOverlay() override;

  bool handleEvent(const SDL_Event& event, eng::Vec2 designPoint) override;
  void update(double dt) override;
  void draw(eng::DrawList& list) override;

  // Where a named button is on screen now (design units), while it shows:
  // "interstitialClose", "leave", "stay", "gateClose", "key0".."key9"; in
  // the corner "oneButton", "largerPointer", "reducedMotion", "music",
  // "sounds", "volumeDown", "volumeUp", "fullscreen", "about", "cornerClose",
  // "goOn", "chore" + a chore's name; "aboutClose".
  std::optional<eng::Vec2> buttonCentre(const std::string& name);
  // The overlay's node tree, as the next draw will show it.
  const eng::Node& root() const { return *root_; }

 private:
  void build();
  eng::Node* addButton(eng::Node& layer, const std::string& image, const std::string& name,
                       eng::Vec2 at, float scale = 1);
  eng::Node* layerFor(bridge::DesktopHost::Modal modal) const;
  // The named button under the point in the top window, or null.
  eng::Node* buttonAt(eng::Vec2 point) const;
  bool isButtonOfTopWindow(const eng::Node* button) const;
  void press(const std::string& name);
  bool handleKey(const SDL_KeyboardEvent& key);
  void sync();
  void showDigit(eng::Sprite& sprite, int digit) const;
  void buildGate();
  void buildCorner();
  // A frame holding the chore's picture; null when the chore has none.
  eng::Node* addChoreFrame(eng::Node& layer, const std::string& chore, const std::string& name,
                           eng::Vec2 at, float scale);
  void syncCorner();

  struct Button {
    eng::Node* node;
    float scale;  // at rest
  };

  bridge::DesktopHost& host_;
  std::array<std::shared_ptr<eng::Texture>, 10> digits_;
  std::vector<Button> buttons_;
  std::unique_ptr<eng::Node> root_;
  eng::Node* banner_ = nullptr;
  eng::Node* shade_ = nullptr;
  eng::Node* interstitial_ = nullptr;
  eng::Node* exitDialog_ = nullptr;
  eng::Node* gate_ = nullptr;
  // The sum's two terms, two digits each.
  eng::Sprite* gateTerms_[2][2] = {};
  eng::Sprite* typed_[bridge::ParentalGate::kAnswerDigits] = {};
  eng::Node* wrong_ = nullptr;
  int wrongSeen_ = 0;
  double wrongTime_ = 0;  // since the last wrong answer

  std::vector<ChorePicture> chores_;
  eng::Node* corner_ = nullptr;
  eng::Node* about_ = nullptr;
  // A corner switch's red slash, shown while its setting is off.
  struct Switch {
    eng::Node* off;
    bool bridge::PlayerSettings::*setting;
  };
  std::vector<Switch> switches_;
  std::vector<eng::Node*> litBars_;
  eng::Node* goOn_ = nullptr;
  SDL_Window* window_ = nullptr;  // the window of the last pointer event

  bridge::DesktopHost::Modal shownModal_ = bridge::DesktopHost::Modal::None;
  double popTime_ = 0;  // since the top window appeared
  double clock_ = 0;
  // The press in progress: which button it began on, and whose it is.
  eng::Node* pressed_ = nullptr;
  bool overlayOwnsPress_ = false;
  bool gameOwnsPress_ = false;
};

}  // namespace platform
