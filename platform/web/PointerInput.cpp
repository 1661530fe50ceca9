/*
 * Turns touch, mouse and glove events into the phases of a single finger. A press inside the
 * picture claims the finger, and until it is let go only events of the same kind and id can move,
 * end or cancel it. Points are clamped to the picture, and the last one is kept because a cancel
 * brings no position.
 */
#include "platform/web/PointerInput.h"

#include <algorithm>

namespace platform {

// Touches renew the time stamp as a side effect: after a touch at 5000 ms, a mouse event at 5999
// is dropped and one at 6000 counts.
bool PointerInput::isEmulated(PointerKind kind, double timeMs) {
  if (kind == PointerKind::Touch) {
    lastTouchMs_ = timeMs;
    return false;
  }
  return kind == PointerKind::Mouse && timeMs - lastTouchMs_ < kEmulatedMouseMs;
}

bool PointerInput::isHolder(PointerKind kind, long id) const {
  return held_ && heldKind_ == kind && heldId_ == id;
}

eng::Vec2 PointerInput::inPicture(eng::Vec2 at) const {
  return {std::clamp(at.x - picture_.origin.x, 0.0f, picture_.size.width),
          std::clamp(at.y - picture_.origin.y, 0.0f, picture_.size.height)};
}

FingerEvent PointerInput::event(eng::TouchPhase phase, eng::Vec2 at) {
  lastAt_ = at;
  return {phase, at};
}

std::optional<FingerEvent> PointerInput::press(PointerKind kind, long id, eng::Vec2 at,
                                               double timeMs) {
  // isEmulated stands first so that a second finger, refused while one is held, still renews the
  // touch time.
  if (isEmulated(kind, timeMs) || held_) return std::nullopt;
  // The bars around the picture are not the game's.
  if (!picture_.containsPoint(at)) return std::nullopt;
  held_ = true;
  heldKind_ = kind;
  heldId_ = id;
  return event(eng::TouchPhase::Began, inPicture(at));
}

std::optional<FingerEvent> PointerInput::move(PointerKind kind, long id, eng::Vec2 at,
                                              double timeMs) {
  if (isEmulated(kind, timeMs) || !isHolder(kind, id)) return std::nullopt;
  return event(eng::TouchPhase::Moved, inPicture(at));
}

std::optional<FingerEvent> PointerInput::release(PointerKind kind, long id, eng::Vec2 at,
                                                 double timeMs) {
  if (isEmulated(kind, timeMs) || !isHolder(kind, id)) return std::nullopt;
  held_ = false;
  return event(eng::TouchPhase::Ended, inPicture(at));
}

std::optional<FingerEvent> PointerInput::cancel(PointerKind kind, long id, double timeMs) {
  if (isEmulated(kind, timeMs) || !isHolder(kind, id)) return std::nullopt;
  return cancelHeld();
}

std::optional<FingerEvent> PointerInput::cancelHeld() {
  if (!held_) return std::nullopt;
  held_ = false;
  return event(eng::TouchPhase::Cancelled, lastAt_);
}

}  // namespace platform
