// The browser's pads come as a picture each frame; the glove hears only what
// changed, as the window's controller events tell it.
#include <gtest/gtest.h>

#include <vector>

#include "platform/web/GamepadPoll.h"

namespace {

using platform::GamepadPoll;
using platform::PadButton;
using platform::PadChange;
using platform::PadState;

// Feeds hand-made pad states to a GamepadPoll and checks the changes that come back. The poll
// keeps what it last saw at each index, so the order of samples within a test matters: each one is
// judged against the one before it. Each test builds its own poll, so nothing carries over between
// them.
PadState pad() {
  PadState s;
  s.connected = true;
  return s;
}

// The list starts empty on each call, so it holds this sample's changes alone; the memory between
// calls is in the poll.
std::vector<PadChange> sample(GamepadPoll& poll, const PadState& now, std::size_t index = 0) {
  std::vector<PadChange> out;
  poll.sample(index, now, out);
  return out;
}

TEST(GamepadPoll, APressAndALetGoOfTheStandardButtonsEachOnce) {
  struct Case {
    std::size_t place;
    PadButton button;
  };
  const Case cases[] = {{0, PadButton::A},         {1, PadButton::B},
                        {8, PadButton::Back},      {12, PadButton::DpadUp},
                        {13, PadButton::DpadDown}, {14, PadButton::DpadLeft},
                        {15, PadButton::DpadRight}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.place);
    GamepadPoll poll;
    // A pad that turns up at rest tells nothing, so the press below stands alone.
    EXPECT_TRUE(sample(poll, pad()).empty());
    PadState held = pad();
    held.buttons[c.place] = true;
    const auto down = sample(poll, held);
    ASSERT_EQ(down.size(), 1u);
    EXPECT_EQ(down[0].kind, PadChange::Kind::Button);
    EXPECT_EQ(down[0].button, c.button);
    EXPECT_TRUE(down[0].down);
    EXPECT_TRUE(sample(poll, held).empty()) << "held on, nothing new";
    const auto up = sample(poll, pad());
    ASSERT_EQ(up.size(), 1u);
    EXPECT_FALSE(up[0].down);
  }
}

TEST(GamepadPoll, ButtonsTheGameDoesNotUseAreNotTold) {
  GamepadPoll poll;
  PadState s = pad();
  s.buttons[2] = s.buttons[3] = s.buttons[9] = s.buttons[16] = true;  // X, Y, Start, Home
  EXPECT_TRUE(sample(poll, s).empty());
}

TEST(GamepadPoll, TheStickIsToldWhenItMovesWithYUp) {
  GamepadPoll poll;
  sample(poll, pad());
  PadState s = pad();
  s.stickX = 0.5f;
  s.stickY = -1.0f;  // the browser's y points down: this is full up
  const auto moved = sample(poll, s);
  // X comes before Y, and only Y changes sign: 0.5 stays 0.5, -1 becomes 1.
  ASSERT_EQ(moved.size(), 2u);
  EXPECT_EQ(moved[0].kind, PadChange::Kind::StickX);
  EXPECT_FLOAT_EQ(moved[0].value, 0.5f);
  EXPECT_EQ(moved[1].kind, PadChange::Kind::StickY);
  EXPECT_FLOAT_EQ(moved[1].value, 1.0f);
  EXPECT_TRUE(sample(poll, s).empty());
}

TEST(GamepadPoll, APadPulledOutIsGoneOnceAndTwoPadsAreApart) {
  GamepadPoll poll;
  PadState a = pad();
  a.buttons[0] = true;
  sample(poll, a, 0);
  sample(poll, pad(), 1);
  // A default PadState is not connected. A was still held, yet Gone comes alone, with no separate
  // release.
  const auto gone = sample(poll, PadState{}, 0);
  ASSERT_EQ(gone.size(), 1u);
  EXPECT_EQ(gone[0].kind, PadChange::Kind::Gone);
  EXPECT_TRUE(sample(poll, PadState{}, 0).empty());
  EXPECT_TRUE(sample(poll, PadState{}, 5).empty()) << "a pad never seen is not gone";
  // Had the held A outlived the unplugging, this same state would bring no change.
  const auto back = sample(poll, a, 0);
  ASSERT_EQ(back.size(), 1u) << "plugged in again, its held A is a new press";
  EXPECT_TRUE(back[0].down);
  // With shared memory, pad 0's held A would show here as a release.
  EXPECT_TRUE(sample(poll, pad(), 1).empty()) << "the other pad held nothing";
}

}  // namespace
