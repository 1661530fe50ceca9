/*
 * Plays a list of touches, back keys, pauses and waits on the running scene, then lets a simulated
 * player follow the hints to see whether the scene can still be left. Everything goes through the
 * one SceneManager, and time passes only in the frames stepped here. The op makers build a storm,
 * playStorm feeds it to playOp one op at a time, and playOut carries on from whatever state that
 * left. Its Outcome turns into a readable fault, empty when all went well. A scene must be running
 * beforehand, since nothing here starts one.
 */
#include "tests/monkey/Storm.h"

#include <array>
#include <cstdio>

#include "app/ShownHint.h"
#include "engine/core/DesignSize.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "scenes/frame/Guidance.h"
#include "scenes/frame/GuidedFinger.h"
#include "tests/scenes/ChildHands.h"

namespace monkeytest {
namespace {

eng::SceneManager& manager() {
  return eng::SceneManager::instance();
}

std::string runningName() {
  const eng::Scene* s = manager().getRunningScene();
  // No running scene gives an empty name, which matches no real scene.
  return s ? s->getName() : "";
}

void passFrames(int n) {
  // Game time, not real time: each call moves the scene on by a sixtieth of a second without
  // waiting for it.
  for (int i = 0; i < n; ++i) manager().frame(1.0 / 60.0);
}

void send(eng::TouchPhase phase, int finger, eng::Vec2 at) {
  // As every platform hands it on: in design units, origin bottom left.
  manager().eventDispatcher().queueTouch(phase, {finger, at});
}

// stormAsCode prints these words as source, so they must stay the enumerators' exact spelling.
const char* phaseName(eng::TouchPhase phase) {
  switch (phase) {
    case eng::TouchPhase::Began:
      return "Began";
    case eng::TouchPhase::Moved:
      return "Moved";
    case eng::TouchPhase::Ended:
      return "Ended";
    case eng::TouchPhase::Cancelled:
      return "Cancelled";
  }
  return "?";
}

}  // namespace

StormOp touchOp(eng::TouchPhase phase, int finger, eng::Vec2 at, int frames) {
  return {StormOp::Kind::Touch, phase, finger, at, frames};
}
StormOp backOp(int frames) {
  // Phase, finger and place are only fillers here; playOp reads them for touches alone.
  return {StormOp::Kind::Back, {}, 0, {}, frames};
}
StormOp awayOp(int frames) {
  return {StormOp::Kind::Away, {}, 0, {}, frames};
}
StormOp returnOp(int frames) {
  return {StormOp::Kind::Return, {}, 0, {}, frames};
}
StormOp waitOp(int frames) {
  return {StormOp::Kind::Wait, {}, 0, {}, frames};
}

void playOp(const StormOp& op) {
  switch (op.kind) {
    case StormOp::Kind::Touch:
      send(op.phase, op.finger, op.at);
      break;
    case StormOp::Kind::Back:
      manager().eventDispatcher().queueKeyRelease(eng::kKeyBack);
      break;
    case StormOp::Kind::Away:
      manager().stopAnimation();
      break;
    case StormOp::Kind::Return:
      manager().startAnimation();
      break;
    case StormOp::Kind::Wait:
      break;
  }
  // The input is queued first, so these frames are the ones that see it. With 0 frames it stays
  // queued beside the next op's input.
  passFrames(op.frames);
}

bool playStorm(const Storm& storm, const std::string& scene) {
  // Remembers for fingers 0 and 1 whether they are down and where they last were, so that they can
  // be lifted at the end. A touch by another finger is played but not tracked.
  std::array<bool, 2> down{};
  std::array<eng::Vec2, 2> at{};
  bool all = true;
  for (const StormOp& op : storm) {
    // Once the scene has changed, the remaining ops would land on a scene they were not meant for.
    if (runningName() != scene) {
      all = false;
      break;
    }
    if (op.kind == StormOp::Kind::Touch && op.finger >= 0 && op.finger < 2) {
      const auto f = static_cast<std::size_t>(op.finger);
      if (op.phase == eng::TouchPhase::Began) down[f] = true;
      if (op.phase == eng::TouchPhase::Ended || op.phase == eng::TouchPhase::Cancelled) {
        down[f] = false;
      }
      at[f] = op.at;
    }
    playOp(op);
  }
  // However it ended, the child comes back and takes the fingers off.
  manager().startAnimation();
  for (std::size_t f = 0; f < down.size(); ++f) {
    if (down[f]) send(eng::TouchPhase::Ended, static_cast<int>(f), at[f]);
  }
  // Lets the scene take in the lifted fingers before a player begins.
  passFrames(1);
  return all;
}

std::string stormAsCode(const Storm& storm) {
  std::string out;
  char line[160];
  for (const StormOp& op : storm) {
    switch (op.kind) {
      case StormOp::Kind::Touch:
        // Places are rounded to whole units, so 216.6 is written as 217 and a storm played from
        // the printed code can differ slightly from the one recorded.
        std::snprintf(line, sizeof line, "touchOp(%s, %d, {%.0f, %.0f}, %d),\n",
                      phaseName(op.phase), op.finger, static_cast<double>(op.at.x),
                      static_cast<double>(op.at.y), op.frames);
        break;
      case StormOp::Kind::Back:
        std::snprintf(line, sizeof line, "backOp(%d),\n", op.frames);
        break;
      case StormOp::Kind::Away:
        std::snprintf(line, sizeof line, "awayOp(%d),\n", op.frames);
        break;
      case StormOp::Kind::Return:
        std::snprintf(line, sizeof line, "returnOp(%d),\n", op.frames);
        break;
      case StormOp::Kind::Wait:
        std::snprintf(line, sizeof line, "waitOp(%d),\n", op.frames);
        break;
    }
    out += line;
  }
  return out;
}

std::string Outcome::fault() const {
  char text[200];
  // Comes before the check for finishing: a press off the picture is a fault even if the chore was
  // finished afterwards.
  if (offPicture) {
    std::snprintf(text, sizeof text,
                  "the hints led the finger down off the picture, at (%.0f, %.0f)",
                  static_cast<double>(offPicture->x), static_cast<double>(offPicture->y));
    return text;
  }
  if (finished) return "";
  std::snprintf(text, sizeof text,
                "stranded, the hint showing %s from (%.0f, %.0f) to (%.0f, %.0f)",
                platform::kindName(left.kind), static_cast<double>(left.from.x),
                static_cast<double>(left.from.y), static_cast<double>(left.to.x),
                static_cast<double>(left.to.y));
  return text;
}

Outcome playOut(Player player, unsigned seed, double limit) {
  const std::string start = runningName();
  // Seconds to frames at 60 a second: 300 becomes 18000.
  const int frameLimit = static_cast<int>(limit * 60);
  Outcome out;
  // A press the hints ask for must land on the glass: exactly for the finger
  // that goes where the hint is, within its slop for the child's hands.
  const float slop = player == Player::Guided ? 0.5f : scenetest::ChildHands::kPressSlop + 0.5f;
  auto press = [&out, slop](eng::TouchPhase phase, eng::Vec2 p) {
    const bool off = p.x < -slop || p.y < -slop || p.x > eng::kDesignSize.width + slop ||
                     p.y > eng::kDesignSize.height + slop;
    // Only presses count, and only the first one off the picture is kept; a drag may pass the
    // edge. The touch is sent on all the same.
    if (phase == eng::TouchPhase::Began && off && !out.offPicture) out.offPicture = p;
    send(phase, 0, p);
  };
  if (player == Player::Guided) {
    scenes::GuidedFinger finger(press,
                                [] { return scenes::guidance(manager().getRunningScene()); });
    // The hint is read afresh each frame, because the scene may change it in answer to the last
    // touch.
    for (int frame = 0; frame < frameLimit && runningName() == start; ++frame) {
      finger.play(scenes::guidance(manager().getRunningScene()));
      finger.advance(1.0 / 60.0);
      passFrames(1);
    }
  } else {
    scenetest::ChildHands hands(seed, press, app::shownHint);
    for (int frame = 0; frame < frameLimit && runningName() == start; ++frame) {
      hands.advance(1.0 / 60.0);
      passFrames(1);
    }
  }
  // Finished means only that another scene is running; the caller checks which one.
  out.finished = runningName() != start;
  // After a change of scene this is the new scene's hint, but fault() reads it only when the
  // player was stranded.
  out.left = app::shownHint();
  return out;
}

}  // namespace monkeytest
