#include "platform/host/HostOverlay.h"

#include <cmath>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/core/DesignSize.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"

namespace platform {
namespace {

using Modal = bridge::DesktopHost::Modal;

constexpr eng::Vec2 kCentre{480, 320};
constexpr eng::Vec2 kBannerAt{480, 44};
constexpr int kShadeOpacity = 150;
constexpr double kPopSeconds = 0.18;
constexpr float kPressedScale = 0.92f;

// Z order of the windows: a later one covers an earlier one; the veil goes
// right under the top window.
constexpr int kBannerZ = 0;
constexpr int kInterstitialZ = 10;
constexpr int kGateZ = 20;
constexpr int kExitDialogZ = 30;

// Grows from 85 % with a small overshoot, so a window arrives rather than
// blinks into place.
float popScale(double t) {
  if (t >= kPopSeconds) {
    return 1;
  }
  const double x = t / kPopSeconds - 1;
  constexpr double kBack = 1.7;
  const double eased = 1 + (kBack + 1) * x * x * x + kBack * x * x;
  return static_cast<float>(0.85 + 0.15 * eased);
}

eng::Sprite* addSprite(eng::Node& parent, const std::string& image, eng::Vec2 at, int z = 0,
                       const std::string& name = {}) {
  auto sprite = eng::Sprite::create(image);
  sprite->setPosition(at);
  if (!name.empty()) {
    sprite->setName(name);
  }
  return parent.addChild(std::move(sprite), z);
}

// A window's frame: its children are placed around the window's centre.
eng::Node* addLayer(eng::Node& root, const std::string& name, int z) {
  auto layer = eng::Node::create();
  layer->setPosition(kCentre);
  layer->setVisible(false);
  return root.addChild(std::move(layer), z, name);
}

}  // namespace

HostOverlay::HostOverlay(bridge::DesktopHost& host) : host_(host) {
  for (int d = 0; d < 10; ++d) {
    digits_[static_cast<std::size_t>(d)] =
        eng::Assets::texture("host/digits/" + std::to_string(d) + ".png");
  }
  build();
  sync();
}

HostOverlay::~HostOverlay() = default;

eng::Node* HostOverlay::addButton(eng::Node& layer, const std::string& image,
                                  const std::string& name, eng::Vec2 at, float scale) {
  eng::Sprite* button = addSprite(layer, image, at, 1, name);
  button->setScale(scale);
  buttons_.push_back({button, scale});
  return button;
}

void HostOverlay::build() {
  root_ = eng::Node::create();
  root_->setName("desktopHostOverlay");
  root_->setAnchorPoint({0, 0});

  banner_ = addSprite(*root_, "host/banner.png", kBannerAt, kBannerZ, "demoBanner");

  // The veil: one dark pixel block stretched over the whole design area.
  eng::Sprite* shade = addSprite(*root_, "host/shade.png", kCentre, kInterstitialZ - 1, "shade");
  const eng::Size shadeSize = shade->getContentSize();
  shade->setScaleX(eng::kDesignSize.width / shadeSize.width);
  shade->setScaleY(eng::kDesignSize.height / shadeSize.height);
  shade->setOpacity(kShadeOpacity);
  shade_ = shade;

  interstitial_ = addLayer(*root_, "demoInterstitial", kInterstitialZ);
  addSprite(*interstitial_, "host/interstitial.png", {0, 0}, 0, "card");
  addButton(*interstitial_, "host/close.png", "interstitialClose", {360, 220});

  exitDialog_ = addLayer(*root_, "exitDialog", kExitDialogZ);
  addSprite(*exitDialog_, "host/panel.png", {0, 0}, 0, "panel");
  addButton(*exitDialog_, "host/leave.png", "leave", {-150, 14});
  addButton(*exitDialog_, "host/stay.png", "stay", {150, 14});

  gate_ = addLayer(*root_, "parentalGate", kGateZ);
  addSprite(*gate_, "host/gate_panel.png", {0, 0}, 0, "panel");
  addSprite(*gate_, "host/lock.png", {-290, 196}, 1, "lock");
  addButton(*gate_, "host/close.png", "gateClose", {300, 200}, 0.75f);
  // The sum, then two boxes for the answer's digits.
  constexpr float kSumY = 150;
  gateLeft_ = addSprite(*gate_, "host/digits/0.png", {-215, kSumY}, 1, "sumLeft");
  addSprite(*gate_, "host/plus.png", {-145, kSumY}, 1, "plus");
  gateRight_ = addSprite(*gate_, "host/digits/0.png", {-75, kSumY}, 1, "sumRight");
  addSprite(*gate_, "host/equals.png", {-5, kSumY}, 1, "equals");
  for (int i = 0; i < bridge::ParentalGate::kAnswerDigits; ++i) {
    const eng::Vec2 at{80.0f + 90.0f * static_cast<float>(i), kSumY};
    addSprite(*gate_, "host/slot.png", at, 1, "slot" + std::to_string(i));
    typed_[i] = addSprite(*gate_, "host/digits/0.png", at, 2, "typed" + std::to_string(i));
  }
  // The keypad: 1 to 5 above, 6 to 9 and 0 below, as on a phone's number row.
  for (int k = 0; k < 10; ++k) {
    const int digit = (k + 1) % 10;
    const eng::Vec2 at{-230.0f + 115.0f * static_cast<float>(k % 5), k < 5 ? 16.0f : -100.0f};
    eng::Node* key = addButton(*gate_, "host/key.png", "key" + std::to_string(digit), at);
    const eng::Size keySize = key->getContentSize();
    eng::Sprite* label = addSprite(*key, "host/digits/" + std::to_string(digit) + ".png",
                                   {keySize.width / 2, keySize.height / 2}, 1);
    label->setScale(0.72f);
  }
}

eng::Node* HostOverlay::layerFor(Modal modal) const {
  switch (modal) {
    case Modal::Interstitial:
      return interstitial_;
    case Modal::Gate:
      return gate_;
    case Modal::ExitDialog:
      return exitDialog_;
    case Modal::None:
      break;
  }
  return nullptr;
}

void HostOverlay::showDigit(eng::Sprite& sprite, int digit) const {
  const auto& texture = digits_[static_cast<std::size_t>(digit)];
  sprite.setTexture(
      texture, {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())});
}

void HostOverlay::sync() {
  const Modal top = host_.modal();
  if (top != shownModal_) {
    shownModal_ = top;
    popTime_ = 0;
  }
  banner_->setVisible(host_.bannerShown());
  interstitial_->setVisible(host_.interstitialShown());
  exitDialog_->setVisible(host_.exitDialogShown());
  const bridge::ParentalGate* gate = host_.gate();
  gate_->setVisible(gate != nullptr);
  if (gate != nullptr) {
    showDigit(*gateLeft_, gate->left());
    showDigit(*gateRight_, gate->right());
    for (std::size_t i = 0; i < std::size(typed_); ++i) {
      const bool typed = i < gate->typed().size();
      typed_[i]->setVisible(typed);
      if (typed) {
        showDigit(*typed_[i], gate->typed()[i]);
      }
    }
  }
  eng::Node* topLayer = layerFor(top);
  shade_->setVisible(topLayer != nullptr);
  if (topLayer != nullptr && shade_->getLocalZOrder() != topLayer->getLocalZOrder() - 1) {
    shade_->setLocalZOrder(topLayer->getLocalZOrder() - 1);
  }
  for (eng::Node* layer : {interstitial_, exitDialog_, gate_}) {
    layer->setScale(layer == topLayer ? popScale(popTime_) : 1.0f);
  }
  if (pressed_ != nullptr && !isButtonOfTopWindow(pressed_)) {
    pressed_ = nullptr;
  }
  for (const Button& b : buttons_) {
    float scale = b.scale;
    if (b.node == pressed_) {
      scale *= kPressedScale;
    } else if (b.node->getName() == "interstitialClose") {
      // A slow beat draws the eye to the way out.
      scale *= 1.0f + 0.06f * static_cast<float>(std::sin(clock_ * 4.0));
    }
    b.node->setScale(scale);
  }
}

bool HostOverlay::isButtonOfTopWindow(const eng::Node* button) const {
  const eng::Node* top = layerFor(host_.modal());
  return top != nullptr && button->getParent() == top;
}

eng::Node* HostOverlay::buttonAt(eng::Vec2 point) const {
  for (auto it = buttons_.rbegin(); it != buttons_.rend(); ++it) {
    eng::Node* button = it->node;
    if (!isButtonOfTopWindow(button)) {
      continue;
    }
    const eng::Vec2 local = button->getParent()->convertToNodeSpace(point);
    if (button->getBoundingBox().containsPoint(local)) {
      return button;
    }
  }
  return nullptr;
}

std::optional<eng::Vec2> HostOverlay::buttonCentre(const std::string& name) {
  sync();
  for (const Button& b : buttons_) {
    if (b.node->getName() == name && isButtonOfTopWindow(b.node)) {
      const eng::Size size = b.node->getContentSize();
      return b.node->convertToWorldSpace({size.width / 2, size.height / 2});
    }
  }
  return std::nullopt;
}

void HostOverlay::press(const std::string& name) {
  if (name == "interstitialClose") {
    host_.closeInterstitial();
  } else if (name == "leave") {
    host_.leaveGame();
  } else if (name == "stay") {
    host_.stayInGame();
  } else if (name == "gateClose") {
    host_.cancelGate();
  } else if (name.starts_with("key") && name.size() == 4) {
    host_.pressGateDigit(name[3] - '0');
  }
}

bool HostOverlay::isModal() {
  sync();
  return host_.modal() != Modal::None;
}

bool HostOverlay::keyReleased(HostKey key, int digit) {
  sync();
  switch (host_.modal()) {
    case Modal::ExitDialog:
      if (key == HostKey::Enter) {
        host_.leaveGame();
      } else if (key == HostKey::Back) {
        host_.stayInGame();
      }
      break;
    case Modal::Gate:
      if (key == HostKey::Back) {
        host_.cancelGate();
      } else if (key == HostKey::Digit && digit >= 0 && digit <= 9) {
        host_.pressGateDigit(digit);
      }
      break;
    case Modal::Interstitial:
      if (key == HostKey::Back) {
        host_.closeInterstitial();
      }
      break;
    case Modal::None:
      return false;
  }
  sync();
  return true;
}

bool HostOverlay::takesOtherButtons() {
  sync();
  return host_.modal() != Modal::None || overlayOwnsPress_;
}

bool HostOverlay::pointerDown(eng::Vec2 point) {
  sync();
  bool consumed = false;
  if (host_.modal() != Modal::None) {
    pressed_ = buttonAt(point);
    overlayOwnsPress_ = true;
    consumed = true;
  } else if (banner_->isVisible() && banner_->getBoundingBox().containsPoint(point)) {
    // The demo banner takes the press, as a real banner view would.
    pressed_ = nullptr;
    overlayOwnsPress_ = true;
    consumed = true;
  } else {
    gameOwnsPress_ = true;
  }
  sync();
  return consumed;
}

bool HostOverlay::pointerMove() {
  // The game's drag waits under a modal window.
  sync();
  return overlayOwnsPress_ || host_.modal() != Modal::None;
}

bool HostOverlay::pointerUp(eng::Vec2 point) {
  sync();
  bool consumed = false;
  if (overlayOwnsPress_) {
    eng::Node* began = pressed_;
    pressed_ = nullptr;
    overlayOwnsPress_ = false;
    // A button answers when the press both began and ended on it.
    if (began != nullptr && buttonAt(point) == began) {
      press(began->getName());
    }
    consumed = true;
  } else if (gameOwnsPress_) {
    // The game's press ends as it began, so no scene is left waiting for a
    // release (the loading scene pauses while a finger is down).
    gameOwnsPress_ = false;
  } else {
    consumed = host_.modal() != Modal::None;
  }
  sync();
  return consumed;
}

bool HostOverlay::pointerCancel() {
  const bool owned = overlayOwnsPress_;
  pressed_ = nullptr;
  overlayOwnsPress_ = false;
  gameOwnsPress_ = false;
  sync();
  return owned;
}

void HostOverlay::update(double dt) {
  clock_ += dt;
  popTime_ += dt;
}

void HostOverlay::draw(eng::DrawList& list) {
  sync();
  root_->visit(list, eng::Affine::identity());
}

}  // namespace platform
