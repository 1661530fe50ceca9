#pragma once
// The browser's touches and mouse as the engine's one finger. A phone's
// browser follows every touch with an emulated mouse press; that copy, and
// any second finger, never reaches the game. Points are page pixels (origin
// top left); the game sees them relative to the letterboxed picture, and a
// drag that leaves the picture stops at its edge.
#include <cstdint>
#include <optional>

#include "engine/core/DesignSize.h"
#include "engine/core/Geometry.h"
#include "engine/input/EventDispatcher.h"  // TouchPhase

namespace platform {

// Glove: the page's own pointer moved by keys and pads (platform/access).
enum class PointerKind { Touch, Mouse, Glove };

// What the one finger did, at a point in the picture (page pixels from its
// top left corner).
struct FingerEvent {
  eng::TouchPhase phase;
  eng::Vec2 at;
};

class PointerInput {
 public:
  // The picture's place on the page, in page pixels.
  void setPicture(eng::Rect picture) { picture_ = picture; }
  eng::Rect picture() const { return picture_; }

  // What each browser event means to the finger, if anything. timeMs: the
  // event's time stamp.
  std::optional<FingerEvent> press(PointerKind kind, long id, eng::Vec2 at, double timeMs);
  std::optional<FingerEvent> move(PointerKind kind, long id, eng::Vec2 at, double timeMs);
  std::optional<FingerEvent> release(PointerKind kind, long id, eng::Vec2 at, double timeMs);
  std::optional<FingerEvent> cancel(PointerKind kind, long id, double timeMs);
  // The page went away under the finger.
  std::optional<FingerEvent> cancelHeld();

  bool isHeld() const { return held_; }

  // How long after a touch a mouse event is taken for the browser's copy.
  static constexpr double kEmulatedMouseMs = 1000;

 private:
  bool isEmulated(PointerKind kind, double timeMs);
  bool isHolder(PointerKind kind, long id) const;
  eng::Vec2 inPicture(eng::Vec2 at) const;
  FingerEvent event(eng::TouchPhase phase, eng::Vec2 at);

  eng::Rect picture_{0, 0, eng::kDesignSize.width, eng::kDesignSize.height};
  bool held_ = false;
  PointerKind heldKind_ = PointerKind::Mouse;
  long heldId_ = 0;
  eng::Vec2 lastAt_;
  double lastTouchMs_ = -1e18;
};

}  // namespace platform
