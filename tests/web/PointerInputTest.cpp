// The page's touches and mouse as one finger: the browser's emulated mouse
// after a touch, a second finger and presses on the bars never reach the game,
// and a drag stops at the picture's edge.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/web/PointerInput.h"

namespace {

using platform::FingerEvent;
using platform::PointerInput;
using platform::PointerKind;
using Phase = eng::TouchPhase;

// The picture letterboxed at (100, 50), 480 x 320 page pixels.
PointerInput letterboxed() {
  PointerInput input;
  input.setPicture({100, 50, 480, 320});
  return input;
}

void expectEvent(const std::optional<FingerEvent>& e, Phase phase, eng::Vec2 at) {
  ASSERT_TRUE(e.has_value());
  EXPECT_EQ(e->phase, phase);
  EXPECT_FLOAT_EQ(e->at.x, at.x);
  EXPECT_FLOAT_EQ(e->at.y, at.y);
}

TEST(PointerInput, ATouchIsOneFingerInThePicturesOwnPixels) {
  PointerInput input = letterboxed();
  expectEvent(input.press(PointerKind::Touch, 7, {150, 60}, 0), Phase::Began, {50, 10});
  expectEvent(input.move(PointerKind::Touch, 7, {200, 100}, 10), Phase::Moved, {100, 50});
  expectEvent(input.release(PointerKind::Touch, 7, {210, 110}, 20), Phase::Ended, {110, 60});
  EXPECT_FALSE(input.isHeld());
}

TEST(PointerInput, TheBrowsersMouseCopyOfATouchIsDropped) {
  PointerInput input = letterboxed();
  ASSERT_TRUE(input.press(PointerKind::Touch, 1, {150, 60}, 0));
  ASSERT_TRUE(input.release(PointerKind::Touch, 1, {150, 60}, 50));
  // The compatibility mouse events follow the touch by a few milliseconds.
  EXPECT_FALSE(input.press(PointerKind::Mouse, 0, {150, 60}, 60));
  EXPECT_FALSE(input.release(PointerKind::Mouse, 0, {150, 60}, 61));
  // A real mouse, long after the last touch, is the finger again.
  const double later = 50 + PointerInput::kEmulatedMouseMs + 1;
  expectEvent(input.press(PointerKind::Mouse, 0, {150, 60}, later), Phase::Began, {50, 10});
}

// The glove the keys move is no copy of a touch: right after one it presses,
// and it is one finger with the others.
TEST(PointerInput, TheGloveIsTheFingerRightAfterATouchAndNeverASecondOne) {
  PointerInput input = letterboxed();
  ASSERT_TRUE(input.press(PointerKind::Touch, 1, {150, 60}, 0));
  EXPECT_FALSE(input.press(PointerKind::Glove, 0, {300, 200}, 5)) << "a finger is held";
  ASSERT_TRUE(input.release(PointerKind::Touch, 1, {150, 60}, 10));
  expectEvent(input.press(PointerKind::Glove, 0, {300, 200}, 20), Phase::Began, {200, 150});
  EXPECT_FALSE(input.press(PointerKind::Touch, 2, {150, 60}, 25)) << "the glove holds it";
  expectEvent(input.move(PointerKind::Glove, 0, {310, 200}, 30), Phase::Moved, {210, 150});
  expectEvent(input.release(PointerKind::Glove, 0, {320, 200}, 40), Phase::Ended, {220, 150});
}

TEST(PointerInput, ASecondFingerOrTheMouseWhileHeldIsIgnored) {
  PointerInput input = letterboxed();
  ASSERT_TRUE(input.press(PointerKind::Touch, 1, {150, 60}, 0));
  EXPECT_FALSE(input.press(PointerKind::Touch, 2, {300, 200}, 5));
  EXPECT_FALSE(input.move(PointerKind::Touch, 2, {310, 210}, 6));
  EXPECT_FALSE(input.release(PointerKind::Touch, 2, {310, 210}, 7));
  EXPECT_FALSE(input.cancel(PointerKind::Touch, 2, 8));
  EXPECT_TRUE(input.isHeld());
  expectEvent(input.release(PointerKind::Touch, 1, {160, 70}, 9), Phase::Ended, {60, 20});

  PointerInput mouse = letterboxed();
  ASSERT_TRUE(mouse.press(PointerKind::Mouse, 0, {150, 60}, 5000));
  EXPECT_FALSE(mouse.press(PointerKind::Touch, 1, {150, 60}, 5001));
  EXPECT_TRUE(mouse.isHeld());
}

TEST(PointerInput, PressesOnTheBarsAreNotTheGames) {
  PointerInput input = letterboxed();
  for (const eng::Vec2 bar :
       {eng::Vec2{99, 100}, eng::Vec2{581, 100}, eng::Vec2{200, 49}, eng::Vec2{200, 371}}) {
    EXPECT_FALSE(input.press(PointerKind::Touch, 1, bar, 0)) << bar.x << "," << bar.y;
  }
  EXPECT_FALSE(input.isHeld());
  EXPECT_FALSE(input.move(PointerKind::Touch, 1, {200, 100}, 1));
}

TEST(PointerInput, ADragLeavingThePictureStopsAtItsEdge) {
  PointerInput input = letterboxed();
  ASSERT_TRUE(input.press(PointerKind::Mouse, 0, {500, 300}, 0));
  expectEvent(input.move(PointerKind::Mouse, 0, {900, -40}, 1), Phase::Moved, {480, 0});
  expectEvent(input.release(PointerKind::Mouse, 0, {20, 900}, 2), Phase::Ended, {0, 320});
}

TEST(PointerInput, ACancelledOrAbandonedPressEndsAtTheLastPoint) {
  PointerInput input = letterboxed();
  ASSERT_TRUE(input.press(PointerKind::Touch, 3, {150, 60}, 0));
  ASSERT_TRUE(input.move(PointerKind::Touch, 3, {170, 80}, 1));
  expectEvent(input.cancel(PointerKind::Touch, 3, 2), Phase::Cancelled, {70, 30});
  EXPECT_FALSE(input.cancelHeld());

  // The page hidden under a held mouse.
  ASSERT_TRUE(input.press(PointerKind::Mouse, 0, {400, 300}, 5000));
  expectEvent(input.cancelHeld(), Phase::Cancelled, {300, 250});
  EXPECT_FALSE(input.release(PointerKind::Mouse, 0, {400, 300}, 5001));
}

}  // namespace
