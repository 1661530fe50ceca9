/*
 * Feeds the page's keys, mouse or touch positions and polled gamepads into one glove, and hands
 * the touches it makes to the send callback in surface coordinates. The step player's touches go
 * through the same glove, so they leave by the same road. Each frame polls the pads first, then
 * moves the glove, then advances the player. After input and after each frame the system cursor is
 * matched to whether the glove shows.
 */
#include "platform/web/PageAccess.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"

namespace platform {
namespace {

// clang-format off
// While the glove shows, the system's arrow hides: one pointer on the screen.
EM_JS(void, bw_page_cursor, (int shown), {
  const canvas = Module.canvas || document.getElementById("canvas");
  if (canvas) canvas.style.cursor = shown ? "none" : "";
});
// clang-format on

}  // namespace

AccessKey accessKeyOfPage(const char* key) {
  struct Name {
    const char* name;
    AccessKey key;
  };
  // Both " " and "Spacebar" stand for the space bar, since older browsers report the latter.
  static constexpr Name kNames[] = {
      {"ArrowLeft", AccessKey::Left}, {"ArrowRight", AccessKey::Right},
      {"ArrowUp", AccessKey::Up},     {"ArrowDown", AccessKey::Down},
      {" ", AccessKey::Space},        {"Spacebar", AccessKey::Space},
      {"Enter", AccessKey::Enter}};
  for (const Name& n : kNames) {
    if (std::strcmp(key, n.name) == 0) return n.key;
  }
  return AccessKey::Other;
}

PageAccess::PageAccess(StepPlayer* player, Send send, Back back)
    : player_(player), send_(std::move(send)), back_(std::move(back)), nodes_(glove_) {
  glove_.setFollowsMouse(false);
  if (player_) {
    player_->sendTo([this](eng::TouchPhase phase, eng::Vec2 at) {
      const GloveTouch touch = glove_.touchAt(phase, at);
      send_(touch.phase, glove_.toSurface(touch.at));
    });
  }
}

PageAccess::~PageAccess() {
  // The player holds a callback that captured this object, so it must be cleared before the object
  // goes.
  if (player_) player_->sendTo(nullptr);
}

void PageAccess::setPicture(eng::Size size) {
  // An empty picture is ignored and the last usable size stays in force.
  if (size.width <= 0 || size.height <= 0) return;
  glove_.setArea({size, glove_.area().design});
}

void PageAccess::setOneButton(bool on) {
  // oneButton_ can be true only with a player, which is why key() and pollPads() call press()
  // without a null check.
  oneButton_ = on && player_ != nullptr;
  // Space and A are the one button then, no longer a finger of their own.
  glove_.setFingerButtons(!oneButton_);
}

void PageAccess::setLargerPointer(bool on) {
  if (on == largerPointer_) return;  // told again with every setting
  largerPointer_ = on;
  glove_.setFollowsMouse(on);
  nodes_.setScale(on ? kLargerPointerScale : 1.0f);
  showCursor();
}

void PageAccess::send(const std::vector<GloveTouch>& touches) {
  for (const GloveTouch& t : touches) send_(t.phase, glove_.toSurface(t.at));
}

bool PageAccess::key(AccessKey key, bool down, bool repeat) {
  if (key == AccessKey::Other) return false;
  made_.clear();
  glove_.key(key, down, repeat, made_);
  send(made_);
  // The glove's own touches have already been sent when the step is pressed.
  if (down && oneButton_ && isOneButtonPress(key, repeat)) player_->press();
  showCursor();
  // Enter stays the dialogs' key too (its release reaches them as ever).
  return key != AccessKey::Enter;
}

void PageAccess::pointerAt(eng::Vec2 inPicture, bool isTouch) {
  glove_.pointerAt(inPicture, isTouch);
  showCursor();
}

void PageAccess::pollPads() {
  if (padsMissing_) return;
  if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) {
    padsMissing_ = true;  // no Gamepad API in this browser: keys and touch only
    eng::log("gamepads: this browser has no gamepads; the keys and the touch screen play");
    return;
  }
  const int listed = emscripten_get_num_gamepads();
  // Places seen earlier but no longer listed are visited too. With one pad listed and two known,
  // index 1 is sampled as disconnected, and the glove hears that it is gone.
  const int count = std::max(listed, static_cast<int>(pads_.known()));
  made_.clear();
  for (int i = 0; i < count; ++i) {
    EmscriptenGamepadEvent pad;
    PadState now;
    // A pad with another layout leaves `now` at its defaults, so it counts as disconnected.
    if (i < listed && emscripten_get_gamepad_status(i, &pad) == EMSCRIPTEN_RESULT_SUCCESS &&
        pad.connected && std::strcmp(pad.mapping, "standard") == 0) {
      now.connected = true;
      // A pad may report more buttons than PadState holds; those past kButtons are dropped.
      const int buttons = std::min(pad.numButtons, static_cast<int>(PadState::kButtons));
      for (int b = 0; b < buttons; ++b)
        now.buttons[static_cast<std::size_t>(b)] = pad.digitalButton[b];
      if (pad.numAxes >= 2) {
        now.stickX = static_cast<float>(pad.axis[0]);
        now.stickY = static_cast<float>(pad.axis[1]);
      }
    }
    // Changes are per pad, while made_ gathers the touches of all pads and is sent once after the
    // loop.
    changes_.clear();
    pads_.sample(static_cast<std::size_t>(i), now, changes_);
    for (const PadChange& c : changes_) {
      switch (c.kind) {
        case PadChange::Kind::Button:
          glove_.padButton(c.button, c.down, made_);
          if (c.down && oneButton_ && isOneButtonPress(c.button)) player_->press();
          // Back acts on release, so a pad that vanishes with the button held does not trigger it.
          if (!c.down && isBackButton(c.button)) back_();
          break;
        case PadChange::Kind::StickX:
          glove_.stickX(c.value);
          break;
        case PadChange::Kind::StickY:
          glove_.stickY(c.value);
          break;
        case PadChange::Kind::Gone:
          glove_.padGone(made_);
          break;
      }
    }
  }
  send(made_);
}

void PageAccess::frame(double dt) {
  pollPads();
  // pollPads() has already sent what it left here; without clearing, those touches would go out
  // twice.
  made_.clear();
  glove_.update(dt, made_);
  send(made_);
  // Also after the mode went off: a step already playing ends as it should.
  if (player_) player_->advance(dt);
  showCursor();
}

void PageAccess::draw(eng::DrawList& list) {
  nodes_.draw(list);
}

void PageAccess::showCursor() {
  // Calls into the page only when the glove's visibility has changed, as this runs every frame.
  if (glove_.isShown() == cursorHidden_) return;
  cursorHidden_ = glove_.isShown();
  bw_page_cursor(cursorHidden_ ? 1 : 0);
}

}  // namespace platform
