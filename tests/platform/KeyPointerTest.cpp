// The pointer a child moves with the arrow keys or a gamepad: its mouse events,
// a real chore step done with it, and a controller's events through SDL's
// virtual joystick (no device needed).
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/render/DrawList.h"
#include "platform/headless/Offscreen.h"
#include "platform/sdl/GameControllers.h"
#include "platform/sdl/InputTranslator.h"
#include "platform/sdl/KeyPointer.h"
#include "platform/sdl/PointerOverlay.h"
#include "scenes/VegWash.h"
#include "tests/scenes/SceneFixture.h"

namespace {

using eng::Vec2;
constexpr double kFrame = 1.0 / 60.0;

SDL_Event keyEvent(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.key.repeat = repeat;
  e.key.keysym.sym = sym;
  return e;
}
SDL_Event keyDown(SDL_Keycode sym, Uint8 repeat = 0) {
  return keyEvent(SDL_KEYDOWN, sym, repeat);
}
SDL_Event keyUp(SDL_Keycode sym) {
  return keyEvent(SDL_KEYUP, sym);
}
SDL_Event realMouse(Uint32 type, int x, int y, Uint32 which = 0) {
  return platform::leftMouseEvent(type, 0, which, x, y);
}

// What the pointer made, as text: "down 480 320", "move 500 320", "up ...".
std::vector<std::string> describe(const std::vector<SDL_Event>& events) {
  std::vector<std::string> out;
  for (const SDL_Event& e : events) {
    switch (e.type) {
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        EXPECT_EQ(e.button.which, platform::kKeyPointerMouseId);
        EXPECT_EQ(e.button.button, SDL_BUTTON_LEFT);
        out.push_back((e.type == SDL_MOUSEBUTTONDOWN ? "down " : "up ") +
                      std::to_string(e.button.x) + " " + std::to_string(e.button.y));
        break;
      case SDL_MOUSEMOTION:
        EXPECT_EQ(e.motion.which, platform::kKeyPointerMouseId);
        out.push_back("move " + std::to_string(e.motion.x) + " " + std::to_string(e.motion.y));
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        out.push_back(std::string(e.type == SDL_KEYDOWN ? "keydown " : "keyup ") +
                      SDL_GetKeyName(e.key.keysym.sym));
        break;
      default:
        out.push_back("other");
    }
  }
  return out;
}

class Pointer : public ::testing::Test {
 protected:
  std::vector<std::string> observe(const SDL_Event& e) {
    std::vector<SDL_Event> out;
    pointer.observe(e, out);
    return describe(out);
  }
  std::vector<SDL_Event> run(double seconds) {
    std::vector<SDL_Event> out;
    for (int i = 0; i < static_cast<int>(std::lround(seconds * 60)); ++i) {
      pointer.update(kFrame, out);
    }
    return out;
  }
  platform::KeyPointer pointer;
};

TEST_F(Pointer, StartsHiddenInTheMiddleAndShowsOnAnArrow) {
  EXPECT_FALSE(pointer.isShown());
  EXPECT_EQ(pointer.position(), (Vec2{480, 320}));
  EXPECT_TRUE(observe(keyDown(SDLK_LEFT)).empty());
  EXPECT_TRUE(pointer.isShown());
}

TEST_F(Pointer, HeldArrowsMoveItSlowlyFirstThenFaster) {
  observe(keyDown(SDLK_RIGHT));
  run(0.1);
  const float first = pointer.position().x - 480;
  EXPECT_GT(first, 15);  // a tenth of a second moves it a little
  EXPECT_LT(first, 40);
  run(1.0);
  const float after = pointer.position().x - 480 - first;
  EXPECT_GT(after, 450);  // held on, it crosses most of the screen in a second
  EXPECT_FLOAT_EQ(pointer.position().y, 320);
  observe(keyUp(SDLK_RIGHT));
  const Vec2 stopped = pointer.position();
  EXPECT_TRUE(run(0.5).empty());
  EXPECT_EQ(pointer.position(), stopped);
}

TEST_F(Pointer, TwoArrowsGoDiagonallyAndTheEdgesHoldIt) {
  observe(keyDown(SDLK_UP));
  observe(keyDown(SDLK_LEFT));
  run(0.2);
  const Vec2 p = pointer.position();
  EXPECT_NEAR(480 - p.x, p.y - 320, 0.01);
  run(3);
  EXPECT_EQ(pointer.position(), (Vec2{0, 640}));
}

TEST_F(Pointer, MotionIsAMouseMoveInWindowPointsWhenItChangesAPoint) {
  pointer.setFrame({7, {1920, 1280}, {960, 640}});  // a window twice the design size
  observe(keyDown(SDLK_DOWN));
  const auto moved = run(0.25);
  ASSERT_FALSE(moved.empty());
  const SDL_MouseMotionEvent& last = moved.back().motion;
  EXPECT_EQ(last.windowID, 7u);
  EXPECT_EQ(last.x, 960);
  EXPECT_EQ(last.y, static_cast<int>(std::lround((640 - pointer.position().y) * 2)));
  EXPECT_EQ(last.state, 0u);  // no finger held
}

TEST_F(Pointer, SpaceHeldIsTheFingerHeld) {
  EXPECT_EQ(observe(keyDown(SDLK_SPACE)), (std::vector<std::string>{"down 480 320"}));
  EXPECT_TRUE(pointer.isPressed());
  EXPECT_TRUE(observe(keyDown(SDLK_SPACE, 1)).empty());  // the key's own repeat
  observe(keyDown(SDLK_RIGHT));
  const auto moved = run(0.1);
  ASSERT_FALSE(moved.empty());
  EXPECT_EQ(moved.back().motion.state, static_cast<Uint32>(SDL_BUTTON_LMASK));
  observe(keyUp(SDLK_RIGHT));
  const int x = moved.back().motion.x;
  EXPECT_EQ(observe(keyUp(SDLK_SPACE)),
            (std::vector<std::string>{"up " + std::to_string(x) + " 320"}));
  EXPECT_FALSE(pointer.isPressed());
  EXPECT_TRUE(observe(keyUp(SDLK_SPACE)).empty());  // a release without its press
}

TEST_F(Pointer, WithoutFingerButtonsSpaceAndAPressNothing) {
  pointer.setFingerButtons(false);
  EXPECT_TRUE(observe(keyDown(SDLK_SPACE)).empty());
  EXPECT_TRUE(observe(keyUp(SDLK_SPACE)).empty());
  SDL_Event a{};
  a.type = SDL_CONTROLLERBUTTONDOWN;
  a.cbutton.button = SDL_CONTROLLER_BUTTON_A;
  EXPECT_TRUE(observe(a).empty());
  EXPECT_FALSE(pointer.isPressed());
}

// One-button mode switched on while Space or A holds the finger: the held
// finger still lifts with its key, or a drag would never end.
TEST_F(Pointer, AFingerHeldWhenTheButtonsGoOffStillLifts) {
  SDL_Event a{};
  a.type = SDL_CONTROLLERBUTTONDOWN;
  a.cbutton.button = SDL_CONTROLLER_BUTTON_A;
  SDL_Event aUp = a;
  aUp.type = SDL_CONTROLLERBUTTONUP;
  for (const auto& [down, up] :
       {std::pair{keyDown(SDLK_SPACE), keyUp(SDLK_SPACE)}, std::pair{a, aUp}}) {
    pointer.setFingerButtons(true);
    EXPECT_EQ(observe(down), (std::vector<std::string>{"down 480 320"}));
    pointer.setFingerButtons(false);
    EXPECT_EQ(observe(up), (std::vector<std::string>{"up 480 320"}));
    EXPECT_FALSE(pointer.isPressed());
    EXPECT_TRUE(observe(down).empty()) << "the next press is the one button's";
    EXPECT_TRUE(observe(up).empty());
  }
}

TEST_F(Pointer, FollowsTheRealMouseAndHidesForATouch) {
  observe(keyDown(SDLK_UP));
  observe(keyUp(SDLK_UP));
  observe(realMouse(SDL_MOUSEMOTION, 100, 40));
  EXPECT_EQ(pointer.position(), (Vec2{100, 600}));
  EXPECT_TRUE(pointer.isShown());
  EXPECT_TRUE(run(0.2).empty());  // its own events never repeat the mouse's
  observe(realMouse(SDL_MOUSEBUTTONDOWN, 300, 340, SDL_TOUCH_MOUSEID));
  EXPECT_FALSE(pointer.isShown());
  EXPECT_EQ(pointer.position(), (Vec2{300, 300}));
}

TEST_F(Pointer, TheLargerPointerShowsFromTheStartAndForTheMouse) {
  pointer.setFollowsMouse(true);
  EXPECT_TRUE(pointer.isShown());
  observe(realMouse(SDL_MOUSEMOTION, 10, 10, SDL_TOUCH_MOUSEID));
  EXPECT_TRUE(pointer.isShown());
  // Switched off: the system's arrow again, until an arrow key shows the glove.
  pointer.setFollowsMouse(false);
  EXPECT_FALSE(pointer.isShown());
  observe(realMouse(SDL_MOUSEMOTION, 20, 20));
  EXPECT_FALSE(pointer.isShown());
  observe(keyDown(SDLK_UP));
  EXPECT_TRUE(pointer.isShown());
}

TEST_F(Pointer, APlayedStepMovesTheGloveAndTheArrowsWaitForItsEnd) {
  pointer.setFrame({3, {960, 640}, {960, 640}});
  const SDL_Event down = pointer.touchAt(eng::TouchPhase::Began, {200, 100});
  EXPECT_EQ(describe({down}), (std::vector<std::string>{"down 200 540"}));
  EXPECT_EQ(down.button.windowID, 3u);
  EXPECT_TRUE(pointer.isShown());
  EXPECT_TRUE(pointer.isPressed());
  observe(keyDown(SDLK_RIGHT));
  EXPECT_TRUE(run(0.3).empty());  // the arrows do not tug at a step being played
  EXPECT_EQ(describe({pointer.touchAt(eng::TouchPhase::Moved, {250, 100})}),
            (std::vector<std::string>{"move 250 540"}));
  EXPECT_EQ(describe({pointer.touchAt(eng::TouchPhase::Ended, {300, 100})}),
            (std::vector<std::string>{"up 300 540"}));
  EXPECT_FALSE(pointer.isPressed());
  EXPECT_FALSE(run(0.1).empty());  // and then move it again from where the step ended
  EXPECT_GT(pointer.position().x, 300);
}

// The glove drawn for the pointer: at least 64 units, half as big again when
// larger, its fingertip on the pointer, the ring only while the finger is held.
class PointerDrawn : public scenetest::SceneTest {};

TEST_F(PointerDrawn, TheGloveIsLargeItsTipOnThePointAndTheRingShowsAHeldFinger) {
  for (float scale : {1.0f, platform::kLargerPointerScale}) {
    SCOPED_TRACE(scale);
    platform::KeyPointer pointer;
    platform::PointerOverlay overlay(pointer, scale);
    overlay.update(0);
    EXPECT_FALSE(overlay.root().isVisible());
    std::vector<SDL_Event> made;
    pointer.observe(keyDown(SDLK_SPACE), made);
    overlay.update(0);
    ASSERT_TRUE(overlay.root().isVisible());
    const eng::Rect box = overlay.glove().getBoundingBox();
    EXPECT_GE(box.size.height, 64 * scale);
    EXPECT_NEAR(box.size.height, 88 * scale, 0.01);
    // The tip: 19 in from the left, 3 down from the top.
    EXPECT_NEAR(box.origin.x + 19 * scale, 480, 0.01);
    EXPECT_NEAR(box.origin.y + box.size.height - 3 * scale, 320, 0.01);
    EXPECT_TRUE(overlay.ring().isVisible());
    pointer.observe(keyUp(SDLK_SPACE), made);
    overlay.update(0);
    EXPECT_FALSE(overlay.ring().isVisible());
  }
}

// A glove that never shows costs nothing before the first frame: its two
// pictures are decoded when it first shows, once.
TEST_F(PointerDrawn, TheGlovesPicturesAreDecodedWhenItFirstShows) {
  eng::Assets::clearTextureCache();
  const auto decodes = [] {
    const auto counts = eng::pictureDecodeCounts();
    int n = 0;
    for (const char* path : {"pointer/hand.png", "pointer/press.png"}) {
      const auto found = counts.find(path);
      n += found == counts.end() ? 0 : found->second;
    }
    return n;
  };
  const int before = decodes();
  platform::KeyPointer pointer;
  platform::PointerOverlay overlay(pointer, 1);
  overlay.update(0);
  eng::DrawList list;
  overlay.draw(list);
  EXPECT_EQ(decodes(), before);
  EXPECT_TRUE(list.batches().empty());
  std::vector<SDL_Event> made;
  pointer.observe(keyDown(SDLK_SPACE), made);
  overlay.update(0);
  overlay.draw(list);
  EXPECT_EQ(decodes(), before + 2);
  EXPECT_FALSE(list.batches().empty());
  EXPECT_TRUE(overlay.root().isVisible());
}

// The first step of the vegetable washing, done with the arrow keys and Space
// through the same translator the mouse goes through.
class PointerOnAChore : public scenetest::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    start(VegWash::createScene(context()));
    pointer.setFrame({0, {960, 640}, {960, 640}});
  }
  void feed(const SDL_Event& e) {
    std::vector<SDL_Event> made;
    pointer.observe(e, made);
    translate(e);
    for (const SDL_Event& m : made) translate(m);
  }
  void frame() {
    std::vector<SDL_Event> made;
    pointer.update(kFrame, made);
    for (const SDL_Event& m : made) translate(m);
    frames(1);
  }
  // As the window routes it: its point converted once into design units.
  void translate(const SDL_Event& e) {
    auto& manager = eng::SceneManager::instance();
    const auto at = platform::InputTranslator::location(e);
    input.translate(e, at ? manager.convertToGL(*at) : eng::Vec2{}, manager.eventDispatcher());
  }
  // As a child steers: an arrow held towards the target and let go once
  // there, one axis after the other, going back a little after overshooting.
  void steerTo(Vec2 target) {
    for (int axis = 0; axis < 2; ++axis) {
      auto off = [&] {
        const Vec2 p = pointer.position();
        return axis == 0 ? target.x - p.x : target.y - p.y;
      };
      for (int tries = 0; tries < 4 && std::abs(off()) >= 8; ++tries) {
        const SDL_Keycode key =
            axis == 0 ? (off() > 0 ? SDLK_RIGHT : SDLK_LEFT) : (off() > 0 ? SDLK_UP : SDLK_DOWN);
        const bool forward = off() > 0;
        feed(keyDown(key));
        for (int guard = 0; guard < 600 && std::abs(off()) >= 8 && (off() > 0) == forward;
             ++guard) {
          frame();
        }
        feed(keyUp(key));
      }
      ASSERT_LT(std::abs(off()), 8) << "the pointer did not get there";
    }
  }

  platform::KeyPointer pointer;
  platform::InputTranslator input;
};

TEST_F(PointerOnAChore, ADragByArrowKeysWithSpaceHeldPlacesTheFirstBag) {
  seconds(3.2);  // the vegetables come onto the belt
  const Vec2 bagAt = positionOf("bag1");
  steerTo(centre("bag1"));
  feed(keyDown(SDLK_SPACE));
  frame();
  EXPECT_EQ(soundCount(kClick), 1u);
  steerTo({788, 260});
  EXPECT_NE(positionOf("bag1"), bagAt);  // the bag came along
  {
    // The glove over the game, as the window draws it, with the ring of a held finger.
    platform::PointerOverlay overlay(pointer, platform::kLargerPointerScale);
    eng::DrawList over;
    overlay.draw(over);
    platform::Offscreen shot;
    shot.render(eng::SceneManager::instance().drawList());
    shot.renderer().renderOver(over, {960, 640});
    EXPECT_TRUE(shot.savePng(BW_POINTER_SHOT));
    const Vec2 tip = pointer.position();
    // The back of the glove, below and right of its fingertip.
    const eng::Color4B palm =
        shot.pixel(static_cast<int>(tip.x + 17 * 1.5f), static_cast<int>(640 - tip.y + 54 * 1.5f));
    EXPECT_EQ(palm, (eng::Color4B{255, 255, 255, 255}));
  }
  feed(keyUp(SDLK_SPACE));
  frame();
  EXPECT_EQ(positionOf("bag1"), (Vec2{882, 273}));
  EXPECT_EQ(soundCount(kSparkle), 1u);
  EXPECT_FALSE(eng::SceneManager::instance().eventDispatcher().isFingerDown());
}

// A pad made by SDL itself: its stick, d-pad and buttons arrive as real
// controller events.
class VirtualPad : public ::testing::Test {
 protected:
  void SetUp() override {
    pads = std::make_unique<platform::GameControllers>();
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "test pad";
    device = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(device, 0) << SDL_GetError();
    pump();
    ASSERT_EQ(pads->openCount(), 1u);
    pad = SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
    ASSERT_NE(pad, nullptr);
  }
  void TearDown() override {
    if (device >= 0) SDL_JoystickDetachVirtual(device);
    pump();
    pads.reset();
  }
  // SDL's events of the moment, each seen by the pads and the pointer; the
  // mouse and key events they made.
  std::vector<std::string> pump() {
    SDL_PumpEvents();
    std::vector<SDL_Event> made;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      pads->observe(e, made);
      pointer.observe(e, made);
    }
    return describe(made);
  }
  void axis(SDL_GameControllerAxis a, Sint16 value) {
    SDL_JoystickSetVirtualAxis(SDL_GameControllerGetJoystick(pad), a, value);
  }
  void button(SDL_GameControllerButton b, bool down) {
    SDL_JoystickSetVirtualButton(SDL_GameControllerGetJoystick(pad), b, down ? 1 : 0);
  }

  std::unique_ptr<platform::GameControllers> pads;
  platform::KeyPointer pointer;
  int device = -1;
  SDL_GameController* pad = nullptr;
};

TEST_F(VirtualPad, TheStickMovesThePointerAndAPresses) {
  axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
  axis(SDL_CONTROLLER_AXIS_LEFTY, -32767);  // pushed up
  pump();
  EXPECT_TRUE(pointer.isShown());
  std::vector<SDL_Event> moved;
  for (int i = 0; i < 15; ++i) pointer.update(kFrame, moved);
  EXPECT_FALSE(moved.empty());
  const Vec2 p = pointer.position();
  EXPECT_GT(p.x, 580);  // a quarter of a second, pushed all the way
  EXPECT_GT(p.y, 420);
  EXPECT_NEAR(p.x - 480, p.y - 320, 0.5);

  axis(SDL_CONTROLLER_AXIS_LEFTX, 2000);  // near the middle: at rest
  axis(SDL_CONTROLLER_AXIS_LEFTY, -1500);
  pump();
  moved.clear();
  for (int i = 0; i < 30; ++i) pointer.update(kFrame, moved);
  EXPECT_TRUE(moved.empty());

  const std::string at =
      std::to_string(std::lround(p.x)) + " " + std::to_string(std::lround(640 - p.y));
  button(SDL_CONTROLLER_BUTTON_A, true);
  EXPECT_EQ(pump(), (std::vector<std::string>{"down " + at}));
  EXPECT_TRUE(pointer.isPressed());
  button(SDL_CONTROLLER_BUTTON_A, false);
  EXPECT_EQ(pump(), (std::vector<std::string>{"up " + at}));
}

TEST_F(VirtualPad, TheDpadStepsLikeTheArrows) {
  button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
  pump();
  std::vector<SDL_Event> moved;
  for (int i = 0; i < 6; ++i) pointer.update(kFrame, moved);
  EXPECT_LT(pointer.position().x, 480);
  EXPECT_FLOAT_EQ(pointer.position().y, 320);
  button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
  pump();
  moved.clear();
  pointer.update(kFrame, moved);
  EXPECT_TRUE(moved.empty());
}

TEST_F(VirtualPad, BAndBackAreTheBackKey) {
  for (auto b : {SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_BUTTON_BACK}) {
    button(b, true);
    EXPECT_EQ(pump(), (std::vector<std::string>{"keydown AC Back"}));
    button(b, false);
    EXPECT_EQ(pump(), (std::vector<std::string>{"keyup AC Back"}));
  }
  // Through the translator it is the game's back key, as Escape is.
  eng::EventDispatcher dispatcher;
  std::vector<int> keys;
  dispatcher.addKeyListener({[&keys](eng::KeyCode k) { keys.push_back(k); }}, nullptr);
  platform::InputTranslator input;
  std::vector<SDL_Event> made;
  SDL_Event up{};
  up.type = SDL_CONTROLLERBUTTONUP;
  up.cbutton.button = SDL_CONTROLLER_BUTTON_B;
  pads->observe(up, made);
  for (const SDL_Event& e : made) input.translate(e, {}, dispatcher);
  dispatcher.deliverQueued();
  EXPECT_EQ(keys, (std::vector<int>{eng::kKeyBack}));
}

TEST_F(VirtualPad, APadPulledOutLetsGoAndIsClosed) {
  button(SDL_CONTROLLER_BUTTON_A, true);
  axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
  pump();
  ASSERT_TRUE(pointer.isPressed());
  SDL_JoystickDetachVirtual(device);
  device = -1;
  EXPECT_EQ(pump(), (std::vector<std::string>{"up 480 320"}));
  EXPECT_FALSE(pointer.isPressed());
  EXPECT_EQ(pads->openCount(), 0u);
  std::vector<SDL_Event> moved;
  pointer.update(kFrame, moved);
  EXPECT_TRUE(moved.empty());  // the stick it held is at rest
}

TEST(GameControllers, OpensAPadPluggedInBeforeItStarts) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  const int device = SDL_JoystickAttachVirtualEx(&desc);
  ASSERT_GE(device, 0) << SDL_GetError();
  {
    platform::GameControllers pads;
    EXPECT_EQ(pads.openCount(), 1u);
    // SDL announces it as added as well: it is opened once.
    SDL_PumpEvents();
    std::vector<SDL_Event> made;
    SDL_Event e;
    while (SDL_PollEvent(&e)) pads.observe(e, made);
    EXPECT_EQ(pads.openCount(), 1u);
  }
  SDL_JoystickDetachVirtual(device);
  SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

}  // namespace
