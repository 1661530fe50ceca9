#pragma once
// The browser's gamepads come as a picture of each pad taken once a frame
// (navigator.getGamepads()); the glove wants what changed, as the window's
// controller events say it. Pads of the standard layout only: on another,
// the places of A, B and the d-pad are unknown.
#include <array>
#include <cstddef>
#include <vector>

#include "platform/access/Glove.h"

namespace platform {

// One pad as the browser shows it now, in the standard layout's order.
struct PadState {
  static constexpr std::size_t kButtons = 17;
  bool connected = false;
  std::array<bool, kButtons> buttons{};
  float stickX = 0;  // the left stick, -1..1, x to the right
  float stickY = 0;  // y down, as the browser gives it
};

struct PadChange {
  enum class Kind { Button, StickX, StickY, Gone };
  Kind kind;
  PadButton button = PadButton::Other;  // Button
  bool down = false;                    // Button
  float value = 0;                      // StickX, StickY: -1..1, y up
};

class GamepadPoll {
 public:
  // The pad at `index` now; appends what changed since its last picture.
  // A pad that disconnects lets go of what it held (one Gone).
  void sample(std::size_t index, const PadState& now, std::vector<PadChange>& out);
  // How many pads' places have been seen: a pad whose place the browser no
  // longer lists is sampled as gone.
  std::size_t known() const { return last_.size(); }

 private:
  std::vector<PadState> last_;
};

}  // namespace platform
