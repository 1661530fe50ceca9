// The glove in its own words, as the window and the page feed it: the
// keyboard's and a pad's directions move it alike, Space and A hold its
// finger, one button and the back key are the same buttons on every
// platform, and its moves land on whole points of whatever surface it is
// drawn on (the window's points, the picture's page pixels).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/access/Glove.h"

namespace {

using platform::AccessKey;
using platform::Glove;
using platform::GloveTouch;
using platform::PadButton;
constexpr double kFrame = 1.0 / 60.0;

std::vector<GloveTouch> run(Glove& glove, double seconds) {
  std::vector<GloveTouch> out;
  for (int i = 0; i < static_cast<int>(std::lround(seconds * 60)); ++i) glove.update(kFrame, out);
  return out;
}

TEST(Glove, AnArrowKeyAndTheDpadMoveItAlikeAndTheStickToo) {
  struct Case {
    const char* what;
    void (*hold)(Glove&, std::vector<GloveTouch>&);
  };
  const Case cases[] = {
      {"the right arrow",
       [](Glove& g, std::vector<GloveTouch>& out) { g.key(AccessKey::Right, true, false, out); }},
      {"the d-pad's right",
       [](Glove& g, std::vector<GloveTouch>& out) {
         g.padButton(PadButton::DpadRight, true, out);
       }},
  };
  float moved[2] = {};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(cases[i].what);
    Glove glove;
    std::vector<GloveTouch> out;
    cases[i].hold(glove, out);
    EXPECT_TRUE(out.empty()) << "a direction alone touches nothing";
    EXPECT_TRUE(glove.isShown());
    const auto moves = run(glove, 0.5);
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(moves.back().phase, eng::TouchPhase::Moved);
    EXPECT_FALSE(moves.back().held);
    EXPECT_FLOAT_EQ(glove.position().y, 320);
    moved[i] = glove.position().x - 480;
  }
  EXPECT_FLOAT_EQ(moved[0], moved[1]);
  EXPECT_GT(moved[0], 100);

  Glove stick;
  stick.stickX(0.1f);  // the stick's rest, never quite centred
  EXPECT_FALSE(stick.isShown());
  EXPECT_TRUE(run(stick, 0.5).empty());
  stick.stickY(1.0f);  // full up
  EXPECT_TRUE(stick.isShown());
  run(stick, 0.25);
  EXPECT_GT(stick.position().y, 400);
}

TEST(Glove, SpaceOrAHeldIsTheFingerAndOffInOneButtonModeTheyHoldNothing) {
  for (const bool fingerButtons : {true, false}) {
    SCOPED_TRACE(fingerButtons ? "finger buttons on" : "one-button mode");
    Glove glove;
    glove.setFingerButtons(fingerButtons);
    std::vector<GloveTouch> out;
    glove.key(AccessKey::Space, true, false, out);
    glove.key(AccessKey::Space, true, true, out);  // the key's own repeat
    glove.padButton(PadButton::A, true, out);      // a second hold of the same finger
    glove.key(AccessKey::Right, true, false, out);
    run(glove, 0.2);
    glove.key(AccessKey::Space, false, false, out);
    glove.padButton(PadButton::A, false, out);
    if (!fingerButtons) {
      EXPECT_TRUE(out.empty());
      continue;
    }
    ASSERT_EQ(out.size(), 2u) << "one press, one let go";
    EXPECT_EQ(out[0].phase, eng::TouchPhase::Began);
    EXPECT_TRUE(out[0].held);
    EXPECT_EQ(out[1].phase, eng::TouchPhase::Ended);
    EXPECT_FALSE(out[1].held);
    EXPECT_GT(out[1].at.x, out[0].at.x) << "the finger let go where the glove was carried";
  }
}

TEST(Glove, APadPulledOutLetsGoOfItsFingerAndItsDirections) {
  Glove glove;
  std::vector<GloveTouch> out;
  glove.padButton(PadButton::A, true, out);
  glove.padButton(PadButton::DpadUp, true, out);
  glove.stickX(1);
  glove.padGone(out);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[1].phase, eng::TouchPhase::Ended);
  EXPECT_TRUE(run(glove, 0.5).empty()) << "nothing held moves it";
}

TEST(Glove, TheOneButtonAndTheBackKeyAreTheSameButtonsEverywhere) {
  struct KeyCase {
    AccessKey key;
    bool repeat;
    bool oneButton;
  };
  const KeyCase keys[] = {{AccessKey::Space, false, true}, {AccessKey::Enter, false, true},
                          {AccessKey::Space, true, false}, {AccessKey::Enter, true, false},
                          {AccessKey::Left, false, false}, {AccessKey::Other, false, false}};
  for (const KeyCase& c : keys) {
    EXPECT_EQ(platform::isOneButtonPress(c.key, c.repeat), c.oneButton)
        << static_cast<int>(c.key) << (c.repeat ? " repeated" : "");
  }
  struct PadCase {
    PadButton button;
    bool oneButton, back;
  };
  const PadCase pads[] = {{PadButton::A, true, false},
                          {PadButton::B, false, true},
                          {PadButton::Back, false, true},
                          {PadButton::DpadUp, false, false},
                          {PadButton::Other, false, false}};
  for (const PadCase& c : pads) {
    EXPECT_EQ(platform::isOneButtonPress(c.button), c.oneButton) << static_cast<int>(c.button);
    EXPECT_EQ(platform::isBackButton(c.button), c.back) << static_cast<int>(c.button);
  }
}

// A picture drawn at 600 x 400 page pixels: a move is made only when the glove
// reaches a new whole pixel, and the mouse or a finger put it where they are.
TEST(Glove, ItsMovesLandOnWholePointsOfItsSurface) {
  Glove glove;
  glove.setArea({{600, 400}, {960, 640}});
  EXPECT_EQ(glove.toSurface({480, 320}), (eng::Vec2{300, 200}));
  EXPECT_EQ(glove.toDesign({0, 0}), (eng::Vec2{0, 640}));
  std::vector<GloveTouch> out;
  glove.key(AccessKey::Down, true, false, out);
  const auto moves = run(glove, 0.5);
  ASSERT_GT(moves.size(), 5u);
  float lastRow = -1;
  for (const GloveTouch& m : moves) {
    const float row = std::round(glove.toSurface(m.at).y);
    EXPECT_NE(row, lastRow) << "each move lands on a new pixel";
    lastRow = row;
  }

  glove.pointerAt({150, 100}, false);  // the mouse, a quarter of the way in
  EXPECT_EQ(glove.position(), (eng::Vec2{240, 480}));
  EXPECT_TRUE(glove.isShown()) << "the mouse leaves a shown glove shown";
  glove.pointerAt({150, 100}, true);
  EXPECT_FALSE(glove.isShown()) << "a finger needs no glove drawn over it";
  glove.setFollowsMouse(true);
  glove.pointerAt({600, 400}, true);
  EXPECT_TRUE(glove.isShown()) << "the larger pointer shows wherever the pointer goes";
  EXPECT_EQ(glove.position(), (eng::Vec2{960, 0}));
}

TEST(Glove, APlayedStepHoldsItAndTheArrowsWaitForItsEnd) {
  Glove glove;
  std::vector<GloveTouch> out;
  const GloveTouch down = glove.touchAt(eng::TouchPhase::Began, {100, 2000});
  EXPECT_EQ(down.at, (eng::Vec2{100, 640})) << "held to the picture";
  EXPECT_TRUE(down.held);
  glove.key(AccessKey::Left, true, false, out);
  EXPECT_TRUE(run(glove, 0.3).empty());
  EXPECT_EQ(glove.touchAt(eng::TouchPhase::Moved, {200, 300}).phase, eng::TouchPhase::Moved);
  const GloveTouch up = glove.touchAt(eng::TouchPhase::Cancelled, {210, 300});
  EXPECT_EQ(up.phase, eng::TouchPhase::Ended);
  EXPECT_FALSE(glove.isPressed());
  EXPECT_FALSE(run(glove, 0.3).empty()) << "the held arrow moves it again";
}

}  // namespace
