#pragma once
// The replay script: one command a line, `#` starts a comment. A point is
// `X Y` in design units or `@NAME`, the centre of that node's box, looked up
// when the line runs. The whole script is read before anything runs, so a
// malformed line fails the run before it starts.
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Geometry.h"

namespace platform {

struct ReplayPoint {
  std::string name;  // empty: xy is the point
  eng::Vec2 xy;
};

struct ReplayCommand {
  // clang-format off
  enum class Kind {
    Wait, Frames, Down, Move, Up, Cancel, Tap, Drag, Rub, Key, Background, Foreground,
    HostInterstitial, HostMissing, Shot, Dump, Mark, Memory,
    ExpectScene, ExpectVisible, ExpectHidden, ExpectSound, ExpectHost, ExpectLog,
  };
  // clang-format on
  int line = 0;
  Kind kind = Kind::Mark;
  double seconds = 0;
  int count = -1;  // frames, moves, key code, or an expect's exact count (−1: at least once)
  std::optional<ReplayPoint> from, to;
  std::string text;  // names, files, methods, log text
  std::string carry;
  bool hold = false;
  bool flag = false;  // host interstitial closed; host missing all
};

struct ReplayError {
  int line;
  std::string message;
};

std::variant<std::vector<ReplayCommand>, ReplayError> parseReplay(std::string_view script);

// A message safe for a terminal: bytes outside printable ASCII as \xNN, cut
// after `most` characters. Scripts may hold anything; stderr must not.
std::string printable(std::string_view text, std::size_t most = 160);

}  // namespace platform
