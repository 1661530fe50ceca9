#pragma once
// The replay script: one command a line, `#` starts a comment. A point is
// `X Y` in design units or `@NAME`, the centre of that node's box, looked up
// when the line runs. A script is read a line at a time (ReplayReader), so
// the longest valid script costs the memory of its longest line.
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Printable.h"

namespace platform {

// The longest a run may go on: a `wait`, `frames` and --seconds each. More is
// a slipped digit, and would never end.
inline constexpr double kLongestRunSeconds = 24 * 60 * 60;
inline constexpr int kMostFrames = static_cast<int>(kLongestRunSeconds) * 60;
// No command needs more; a file of one endless line (a device, garbage) ends here.
inline constexpr std::size_t kLongestReplayLine = 4096;

struct ReplayPoint {
  std::string name;  // empty: xy is the point
  eng::Vec2 xy;
  bool operator==(const ReplayPoint&) const = default;
};

// One type a command, named after it; what each does is in the runner.
namespace replay {
struct Wait {
  double seconds = 0;
  bool operator==(const Wait&) const = default;
};
struct Frames {
  int count = 0;
  bool operator==(const Frames&) const = default;
};
struct Down {
  ReplayPoint at;
  bool operator==(const Down&) const = default;
};
struct Move {
  ReplayPoint at;
  bool operator==(const Move&) const = default;
};
struct Up {
  std::optional<ReplayPoint> at;  // none: where the finger is
  bool operator==(const Up&) const = default;
};
struct Cancel {
  std::optional<ReplayPoint> at;  // none: where the finger is
  bool operator==(const Cancel&) const = default;
};
struct Tap {
  ReplayPoint at;
  bool operator==(const Tap&) const = default;
};
struct Drag {
  ReplayPoint from, to;
  int moves = 10;
  std::string carry;  // the node whose centre lands on `to`; empty: the finger does
  bool hold = false;  // the finger stays down at the end
  bool operator==(const Drag&) const = default;
};
struct Rub {
  int moves = 10;
  bool operator==(const Rub&) const = default;
};
struct Key {
  int code = 0;
  bool operator==(const Key&) const = default;
};
struct Background {
  bool operator==(const Background&) const = default;
};
struct Foreground {
  bool operator==(const Foreground&) const = default;
};
struct HostInterstitial {
  bool closed = false;
  bool operator==(const HostInterstitial&) const = default;
};
struct HostMissing {
  std::string method;  // empty: all of them
  bool operator==(const HostMissing&) const = default;
};
struct Shot {
  std::string file;
  bool operator==(const Shot&) const = default;
};
struct Dump {
  std::string node;
  bool operator==(const Dump&) const = default;
};
struct Mark {
  bool operator==(const Mark&) const = default;
};
struct Memory {
  bool operator==(const Memory&) const = default;
};
struct ExpectScene {
  std::string name;
  bool operator==(const ExpectScene&) const = default;
};
struct ExpectShown {
  std::string node;
  bool visible = true;  // false: `expect hidden`
  bool operator==(const ExpectShown&) const = default;
};
struct ExpectSound {
  std::string file;
  std::optional<int> times;  // none: at least once
  bool operator==(const ExpectSound&) const = default;
};
struct ExpectHost {
  std::string method;
  std::optional<int> times;  // none: at least once
  bool operator==(const ExpectHost&) const = default;
};
struct ExpectLog {
  std::string text;
  bool operator==(const ExpectLog&) const = default;
};
}  // namespace replay

using ReplayStep =
    std::variant<replay::Wait, replay::Frames, replay::Down, replay::Move, replay::Up,
                 replay::Cancel, replay::Tap, replay::Drag, replay::Rub, replay::Key,
                 replay::Background, replay::Foreground, replay::HostInterstitial,
                 replay::HostMissing, replay::Shot, replay::Dump, replay::Mark, replay::Memory,
                 replay::ExpectScene, replay::ExpectShown, replay::ExpectSound, replay::ExpectHost,
                 replay::ExpectLog>;

struct ReplayCommand {
  int line = 0;
  ReplayStep step;
};

struct ReplayError {
  int line;
  std::string message;
};

// The commands of a script, one at a time as they are asked for.
class ReplayReader {
 public:
  explicit ReplayReader(std::istream& in) : in_(in) {}
  // The next command, or the first error (a malformed or overlong line, a
  // read that failed); nothing at the end of the script.
  std::optional<std::variant<ReplayCommand, ReplayError>> next();

 private:
  std::istream& in_;
  int line_ = 0;
  bool over_ = false;  // an error was given: nothing more is read
};

// A whole script in memory, read the same way (tests, the fuzz target).
std::variant<std::vector<ReplayCommand>, ReplayError> parseReplay(std::string_view script);

// Scripts may hold anything; stderr must not (engine/core/Printable.h).
using eng::printable;

}  // namespace platform
