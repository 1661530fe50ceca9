/*
 * Compares each pad's current picture with the one kept for its index and appends the differences
 * as changes, then keeps the new picture for the next call.
 */
#include "platform/web/GamepadPoll.h"

namespace platform {
namespace {

// The standard layout's places of the buttons the game listens to.
PadButton buttonAt(std::size_t place) {
  switch (place) {
    case 0:
      return PadButton::A;
    case 1:
      return PadButton::B;
    case 8:
      return PadButton::Back;
    case 12:
      return PadButton::DpadUp;
    case 13:
      return PadButton::DpadDown;
    case 14:
      return PadButton::DpadLeft;
    case 15:
      return PadButton::DpadRight;
    default:
      return PadButton::Other;
  }
}

}  // namespace

void GamepadPoll::sample(std::size_t index, const PadState& now, std::vector<PadChange>& out) {
  if (index >= last_.size()) last_.resize(index + 1);
  PadState& last = last_[index];
  if (!now.connected) {
    // Gone is reported once: the kept picture is reset below, so sampling the same absent pad
    // again adds nothing. The buttons it held get no release changes of their own.
    if (last.connected) out.push_back({PadChange::Kind::Gone});
    last = PadState{};
    return;
  }
  for (std::size_t i = 0; i < PadState::kButtons; ++i) {
    if (now.buttons[i] == last.buttons[i]) continue;
    const PadButton button = buttonAt(i);
    if (button != PadButton::Other) {
      out.push_back({PadChange::Kind::Button, button, now.buttons[i]});
    }
  }
  if (now.stickX != last.stickX) out.push_back({PadChange::Kind::StickX, {}, false, now.stickX});
  // The browser's y grows downwards and a PadChange's upwards, so a stick at -0.5 is reported as
  // 0.5.
  if (now.stickY != last.stickY) out.push_back({PadChange::Kind::StickY, {}, false, -now.stickY});
  last = now;
}

}  // namespace platform
