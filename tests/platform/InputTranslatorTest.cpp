// SDL events in, the engine's single finger and key releases out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/EventDispatcher.h"
#include "platform/sdl/InputTranslator.h"

namespace {

// Hand-built SDL events go through Recorder::feed, which asks the translator for the pointer form
// of each, translates what comes back into a real dispatcher, then delivers the queue. The
// dispatcher's listeners turn every callback into one of these records, and a test compares the
// whole list, so order and count matter as much as positions. A Recorder keeps its translator
// between feeds, so a press fed in one batch can still be held in the next.
struct Seen {
  std::string what;  // "began", "moved", "ended", "cancelled", "key"
  float x = 0;
  float y = 0;
  int key = 0;
  // Compares all four fields, the floats exactly. An expected touch may leave out the key because
  // it defaults to 0, which is what add() records.
  bool operator==(const Seen&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Seen& s) {
  return os << s.what << "(" << s.x << ", " << s.y << ", key " << s.key << ")";
}

// A dispatcher with one listener that claims every touch and records it.
class Recorder {
 public:
  // The callbacks capture this, so a Recorder has to stay where it was built, as the tests' locals
  // do.
  Recorder() {
    eng::TouchListener l;
    l.onBegan = [this](const eng::Touch& t) {
      add("began", t);
      return true;
    };
    l.onMoved = [this](const eng::Touch& t) { add("moved", t); };
    l.onEnded = [this](const eng::Touch& t) { add("ended", t); };
    l.onCancelled = [this](const eng::Touch& t) { add("cancelled", t); };
    dispatcher.addTouchListener(std::move(l), nullptr);
    dispatcher.addKeyListener({[this](eng::KeyCode k) {
                                seen.push_back({"key", 0, 0, k});
                              }},
                              nullptr);
  }
  // The window loop's order: the one pointer's form, then translated. The
  // window here is the design area itself, so a point is its own location.
  void feed(const std::vector<SDL_Event>& events) {
    for (const SDL_Event& e : events) {
      if (const auto pointer = input.pointerEvent(e)) {
        // A key event has no location, so the zero vector stands in for it; an event without a
        // pointer form is skipped.
        input.translate(*pointer,
                        platform::InputTranslator::location(*pointer).value_or(eng::Vec2{}),
                        dispatcher);
      }
    }
    // Runs once per batch, after the last event. A test that calls the translator directly needs a
    // later feed or its own deliverQueued to hear whatever was queued.
    dispatcher.deliverQueued();
  }

  eng::EventDispatcher dispatcher;
  platform::InputTranslator input;
  std::vector<Seen> seen;

 private:
  void add(const char* what, const eng::Touch& t) {
    seen.push_back({what, t.location.x, t.location.y, 0});
  }
};

SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.which = which;
  e.button.button = button;
  e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.button.x = x;
  e.button.y = y;
  return e;
}
SDL_Event down(int x, int y, Uint32 which = 0) {
  return mouseButton(SDL_MOUSEBUTTONDOWN, x, y, SDL_BUTTON_LEFT, which);
}
SDL_Event up(int x, int y, Uint32 which = 0) {
  return mouseButton(SDL_MOUSEBUTTONUP, x, y, SDL_BUTTON_LEFT, which);
}
SDL_Event motion(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = which;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}
// SDL gives finger positions as fractions of the window: on 960 × 640, (0.5, 0.25) is (480, 160).
// The default device differs from SDL_MOUSE_TOUCHID, which marks touches SDL made from the mouse.
SDL_Event finger(Uint32 type, float nx, float ny, SDL_TouchID device = 3) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = device;
  e.tfinger.fingerId = 7;
  e.tfinger.x = nx;
  e.tfinger.y = ny;
  return e;
}
SDL_Event keyUp(SDL_Keycode key) {
  SDL_Event e{};
  e.type = SDL_KEYUP;
  e.key.keysym.sym = key;
  return e;
}

// The name becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
struct Case {
  const char* name;
  std::vector<SDL_Event> events;
  std::vector<Seen> expected;
};

class InputTranslation : public ::testing::TestWithParam<Case> {};

TEST_P(InputTranslation, DeliversWhatTheFingerDid) {
  Recorder r;
  r.feed(GetParam().events);
  EXPECT_EQ(r.seen, GetParam().expected);
}

// In the mouse twin case the finger's (0.1, 0.3) would be (96, 192), so the expected (100, 200)
// shows that the mouse event is the one delivered. In the lost press case, the cancel comes at the
// old point (1, 2) before the new press begins at (3, 4).
INSTANTIATE_TEST_SUITE_P(
    Cases, InputTranslation,
    ::testing::Values(
        Case{"ClickIsBeganThenEnded",
             {down(10, 20), up(12, 22)},
             {{"began", 10, 20}, {"ended", 12, 22}}},
        Case{"DragMovesOnlyWhilePressed",
             {motion(1, 1), down(10, 20), motion(30, 40), up(30, 40), motion(50, 50)},
             {{"began", 10, 20}, {"moved", 30, 40}, {"ended", 30, 40}}},
        Case{"OtherButtonsAreNotTheFinger",
             {mouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT),
              mouseButton(SDL_MOUSEBUTTONUP, 5, 5, SDL_BUTTON_RIGHT)},
             {}},
        // SDL sends a touch as a finger and again as a mouse with the touch id.
        Case{"TouchAndItsMouseTwinGiveOneTouch",
             {finger(SDL_FINGERDOWN, 0.5f, 0.25f), motion(480, 160, SDL_TOUCH_MOUSEID),
              down(480, 160, SDL_TOUCH_MOUSEID), finger(SDL_FINGERMOTION, 0.6f, 0.25f),
              motion(576, 160, SDL_TOUCH_MOUSEID), finger(SDL_FINGERUP, 0.6f, 0.25f),
              up(576, 160, SDL_TOUCH_MOUSEID)},
             {{"began", 480, 160}, {"moved", 576, 160}, {"ended", 576, 160}}},
        // And, when asked to, the mouse again as a touch.
        Case{"MouseAndItsTouchTwinGiveOneTouch",
             {down(100, 200), finger(SDL_FINGERDOWN, 0.1f, 0.3f, SDL_MOUSE_TOUCHID), up(100, 200),
              finger(SDL_FINGERUP, 0.1f, 0.3f, SDL_MOUSE_TOUCHID)},
             {{"began", 100, 200}, {"ended", 100, 200}}},
        Case{"ReleaseWithoutItsPressIsDropped", {up(5, 5), motion(6, 6)}, {}},
        Case{"SecondPressEndsALostOneFirst",
             {down(1, 2), down(3, 4), up(3, 4)},
             {{"began", 1, 2}, {"cancelled", 1, 2}, {"began", 3, 4}, {"ended", 3, 4}}},
        Case{"EscapeAndBackAreTheBackKey",
             {keyUp(SDLK_ESCAPE), keyUp(SDLK_AC_BACK)},
             {{"key", 0, 0, eng::kKeyBack}, {"key", 0, 0, eng::kKeyBack}}},
        Case{"OtherKeysKeepTheirCode",
             {keyUp(SDLK_a), keyUp(SDLK_RETURN)},
             {{"key", 0, 0, SDLK_a}, {"key", 0, 0, SDLK_RETURN}}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(InputTranslator, KeyPressesAreNotReleases) {
  Recorder r;
  SDL_Event e = keyUp(SDLK_ESCAPE);
  // Escape's release does give a key record, so an empty list here is down to the event type
  // alone.
  e.type = SDL_KEYDOWN;
  r.feed({e});
  EXPECT_TRUE(r.seen.empty());
}

TEST(InputTranslator, CancelHeldEndsThePressAndSwallowsItsRelease) {
  Recorder r;
  r.feed({down(10, 10), motion(20, 20)});
  EXPECT_TRUE(r.input.isHeld());
  // The cancel is expected at (20, 20), where the finger last moved, not at the press point (10,
  // 10).
  r.input.cancelHeld(r.dispatcher);
  r.feed({up(20, 20)});
  const std::vector<Seen> expected{{"began", 10, 10}, {"moved", 20, 20}, {"cancelled", 20, 20}};
  EXPECT_EQ(r.seen, expected);
  EXPECT_FALSE(r.input.isHeld());
  r.input.cancelHeld(r.dispatcher);  // nothing held: nothing more
  // Flushes the queue so that a stray second cancel would show up in the count.
  r.dispatcher.deliverQueued();
  EXPECT_EQ(r.seen.size(), 3u);
}

TEST(InputTranslator, LocationIsForPointerEventsOnly) {
  EXPECT_EQ(platform::InputTranslator::location(down(3, 4)), (eng::Vec2{3, 4}));
  EXPECT_EQ(platform::InputTranslator::location(motion(5, 6)), (eng::Vec2{5, 6}));
  EXPECT_FALSE(platform::InputTranslator::location(keyUp(SDLK_a)).has_value());
  // A raw finger's fractions are not window points, so it has no location, though it is a pointer
  // event to SDL.
  EXPECT_FALSE(platform::InputTranslator::location(finger(SDL_FINGERDOWN, 0.5f, 0.5f)).has_value());
}

}  // namespace
