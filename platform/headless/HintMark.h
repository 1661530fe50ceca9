#pragma once
// What the running scene's hint shows, as the trace writes it: nothing, a tap
// (`to` is `from`), or a drag from `from` to `to` (a rub is a drag between its
// two ends); points in design units, origin bottom left. The game fills it in;
// the runner only compares and writes it.
#include <cmath>

#include "engine/core/Geometry.h"

namespace platform {

struct HintMark {
  enum class Kind { None, Tap, Drag };
  Kind kind = Kind::None;
  eng::Vec2 from;
  eng::Vec2 to;
};

inline const char* kindName(HintMark::Kind kind) {
  switch (kind) {
    case HintMark::Kind::Tap:
      return "tap";
    case HintMark::Kind::Drag:
      return "drag";
    case HintMark::Kind::None:
      break;
  }
  return "none";
}

// What the hint shows moved on: another kind, or a point by more than half a
// unit (a hand's own pulse does not move its point, so this stays quiet).
inline bool movedOn(const HintMark& was, const HintMark& now) {
  constexpr float kStill = 0.5f;
  const auto far = [](eng::Vec2 a, eng::Vec2 b) {
    return std::abs(a.x - b.x) > kStill || std::abs(a.y - b.y) > kStill;
  };
  return was.kind != now.kind || far(was.from, now.from) || far(was.to, now.to);
}

}  // namespace platform
