/*
 * Steers the glove from keys, controllers and the mouse, and turns the touches it makes into
 * left-button mouse events. observe() feeds it one system event and update() advances it by
 * elapsed time; both collect its touches in made_, and append() converts them through
 * mouseEvent(). The results carry kKeyPointerMouseId, by which observe() recognises and skips
 * them. setFrame() supplies the window id and the sizes used to place them.
 */
#include "platform/sdl/KeyPointer.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// Sint16 reaches one step further below zero than above: -32768 / 32767 falls just under -1, and
// the clamp brings it back.
float stickValue(Sint16 raw) {
  return std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
}

}  // namespace

// A key without a meaning here becomes Other, so observe() can hand over every key without
// filtering.
AccessKey accessKeyOf(SDL_Keycode key) {
  switch (key) {
    case SDLK_LEFT:
      return AccessKey::Left;
    case SDLK_RIGHT:
      return AccessKey::Right;
    case SDLK_UP:
      return AccessKey::Up;
    case SDLK_DOWN:
      return AccessKey::Down;
    case SDLK_SPACE:
      return AccessKey::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return AccessKey::Enter;
    default:
      return AccessKey::Other;
  }
}

PadButton padButtonOf(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      return PadButton::A;
    case SDL_CONTROLLER_BUTTON_B:
      return PadButton::B;
    case SDL_CONTROLLER_BUTTON_BACK:
      return PadButton::Back;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return PadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return PadButton::DpadRight;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return PadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return PadButton::DpadDown;
    default:
      return PadButton::Other;
  }
}

void KeyPointer::setFrame(const Frame& frame) {
  windowId_ = frame.windowId;
  glove_.setArea({frame.points, frame.design});
}

void KeyPointer::setFingerButtons(bool on) {
  glove_.setFingerButtons(on);
}

void KeyPointer::setFollowsMouse(bool on) {
  glove_.setFollowsMouse(on);
}

SDL_Event KeyPointer::mouseEvent(const GloveTouch& touch) const {
  // Whatever is neither Began nor Moved becomes a release, so a cancelled touch also lets the
  // button go.
  const Uint32 type = touch.phase == eng::TouchPhase::Began   ? SDL_MOUSEBUTTONDOWN
                      : touch.phase == eng::TouchPhase::Moved ? SDL_MOUSEMOTION
                                                              : SDL_MOUSEBUTTONUP;
  // The glove works in design units, while mouse events are in window points.
  const eng::Vec2 p = glove_.toSurface(touch.at);
  SDL_Event e{};
  e.type = type;
  e.common.timestamp = SDL_GetTicks();
  if (type == SDL_MOUSEMOTION) {
    e.motion.windowID = windowId_;
    e.motion.which = kKeyPointerMouseId;
    // The glove can move with nothing held; an empty mask then marks plain hovering rather than a
    // drag.
    e.motion.state = touch.held ? SDL_BUTTON_LMASK : 0;
    e.motion.x = static_cast<Sint32>(std::lround(p.x));
    e.motion.y = static_cast<Sint32>(std::lround(p.y));
  } else {
    e.button.windowID = windowId_;
    e.button.which = kKeyPointerMouseId;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = static_cast<Sint32>(std::lround(p.x));
    e.button.y = static_cast<Sint32>(std::lround(p.y));
  }
  return e;
}

void KeyPointer::append(const std::vector<GloveTouch>& touches, std::vector<SDL_Event>& out) const {
  for (const GloveTouch& t : touches) out.push_back(mouseEvent(t));
}

void KeyPointer::observe(const SDL_Event& event, std::vector<SDL_Event>& out) {
  // The buffer is a member reused between calls; left uncleared, it would send the previous call's
  // touches again.
  made_.clear();
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      glove_.key(accessKeyOf(event.key.keysym.sym), event.type == SDL_KEYDOWN,
                 event.key.repeat != 0, made_);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      glove_.padButton(padButtonOf(event.cbutton.button), event.type == SDL_CONTROLLERBUTTONDOWN,
                       made_);
      break;
    case SDL_CONTROLLERAXISMOTION:
      // Only the left stick steers. Its calls take no made_, so a stick event appends nothing by
      // itself; the glove moves in update().
      if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
        glove_.stickX(stickValue(event.caxis.value));
      } else if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
        glove_.stickY(-stickValue(event.caxis.value));  // the pad's y points down
      }
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      // Touches the glove makes on losing its controller go out like any others.
      glove_.padGone(made_);
      break;
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN: {
      const bool motion = event.type == SDL_MOUSEMOTION;
      const Uint32 which = motion ? event.motion.which : event.button.which;
      // Without this the glove would be steered by its own output if those events came back
      // through here.
      if (which == kKeyPointerMouseId) break;
      const int x = motion ? event.motion.x : event.button.x;
      const int y = motion ? event.motion.y : event.button.y;
      glove_.pointerAt({static_cast<float>(x), static_cast<float>(y)}, which == SDL_TOUCH_MOUSEID);
      break;
    }
    default:
      break;
  }
  append(made_, out);
}

void KeyPointer::update(double dt, std::vector<SDL_Event>& out) {
  made_.clear();
  glove_.update(dt, made_);
  append(made_, out);
}

// Returns the event directly instead of going through made_, so the caller must pass it on.
SDL_Event KeyPointer::touchAt(eng::TouchPhase phase, eng::Vec2 design) {
  return mouseEvent(glove_.touchAt(phase, design));
}

bool isOneButtonPress(const SDL_Event& event) {
  if (event.type == SDL_KEYDOWN) {
    return isOneButtonPress(accessKeyOf(event.key.keysym.sym), event.key.repeat != 0);
  }
  // The type is checked first because cbutton is valid only in a controller button event.
  return event.type == SDL_CONTROLLERBUTTONDOWN &&
         isOneButtonPress(padButtonOf(event.cbutton.button));
}

}  // namespace platform
