#include "platform/headless/ReplayScript.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "bridge/HostMethods.h"
#include "engine/input/Touch.h"

namespace platform {
namespace {

// The words of one line and a cursor, i, on the next one. t and at run in parallel. peek() and
// next() do not check for the end, so callers ask done() first.
struct Tokens {
  std::string line;  // comment already cut off
  std::vector<std::string> t;
  std::vector<std::size_t> at;  // where each word starts in the line
  std::size_t i = 0;
  bool done() const { return i >= t.size(); }
  const std::string& peek() const { return t[i]; }
  std::string next() { return t[i++]; }
  // The line from the next word to its last word, spacing kept as written.
  std::string rest() {
    if (done()) return {};
    // For `expect log a  b` with the cursor on `a`, this gives `a  b` with both inner spaces,
    // while blanks after the last word are dropped. The cursor moves to the end, so the line
    // counts as fully read.
    const std::size_t from = at[i];
    const std::size_t to = at.back() + t.back().size();
    i = t.size();
    return line.substr(from, to - from);
  }
};

// A fixed set that does not depend on the locale. Bytes of UTF-8 letters, which may be negative as
// char, count as parts of words.
bool isSpace(char ch) {
  return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n' || ch == '\v' || ch == '\f';
}

// `tap 10 20` gives three words, starting at 0, 4 and 7. A blank line gives none. The starts are
// kept as offsets, so they remain right when the result is moved.
Tokens split(std::string line) {
  Tokens tk;
  tk.line = std::move(line);
  const std::string& s = tk.line;
  for (std::size_t p = 0; p < s.size();) {
    if (isSpace(s[p])) {
      ++p;
      continue;
    }
    std::size_t e = p;
    while (e < s.size() && !isSpace(s[e])) ++e;
    tk.at.push_back(p);
    tk.t.push_back(s.substr(p, e - p));
    p = e;
  }
  return tk;
}

// Only the methods the game can call: a name outside them is a typo, and
// would make `expect host NAME 0` pass without testing anything.
bool isHostMethod(const std::string& name) {
  for (const bridge::HostMethod* m : bridge::kAllHostMethods) {
    if (name == m->name) return true;
  }
  return false;
}

// Holds only if the whole word is one finite number: `1.5x` leaves the x unread, and `inf` is read
// but then refused. After a failure `out` may already have changed, so callers must not use it.
bool toDouble(const std::string& s, double& out) {
  const char* b = s.data();
  const char* e = b + s.size();
#if defined(__cpp_lib_to_chars)
  auto [p, ec] = std::from_chars(b, e, out);
  return ec == std::errc() && p == e && std::isfinite(out);
#else
  // The browser build's library has no floating-point from_chars: strtod,
  // held to the same plain decimal form (no sign '+', spaces or hex).
  if (b == e || s.front() == '+' || std::isspace(static_cast<unsigned char>(s.front())) ||
      s.find_first_of("xX") != std::string::npos) {
    return false;
  }
  char* p = nullptr;
  // strtod reports overflow through errno and does not clear it on success, so an old error would
  // make a good number fail.
  errno = 0;
  out = std::strtod(b, &p);
  return errno == 0 && p == e && std::isfinite(out);
#endif
}

// A word quoted in a message: a line of garbage must not fill the terminal.
std::string cut(const std::string& word) {
  // A word of 40 characters passes whole; one of 41 becomes its first 40 and three dots.
  constexpr std::size_t kMost = 40;
  return word.size() <= kMost ? word : word.substr(0, kMost) + "...";
}

// Far beyond the screen, yet every value converts to float exactly enough.
constexpr double kFarthest = 1.0e5;

// The whole word must be an integer that fits: `3.5`, `+3` and 99999999999 all fail.
bool toInt(const std::string& s, int& out) {
  const char* b = s.data();
  const char* e = b + s.size();
  auto [p, ec] = std::from_chars(b, e, out);
  return ec == std::errc() && p == e;
}

// An error text, or none when the words read well.
using Error = std::optional<std::string>;

// Reads `X Y` or `@NAME`.
Error readPoint(Tokens& tk, ReplayPoint& out) {
  if (tk.done()) return "a point (X Y or @NAME) is missing";
  if (tk.peek().starts_with("@")) {
    // `@door` gives the name `door`. A name that is not empty tells the runner to look up the node
    // and ignore xy.
    out.name = tk.next().substr(1);
    if (out.name.empty()) return "a node name is missing after @";
    return std::nullopt;
  }
  double x = 0, y = 0;
  // next() has already moved the cursor on, so the word to quote is the one before it.
  if (!toDouble(tk.next(), x)) return "not a number: " + cut(tk.t[tk.i - 1]);
  if (tk.done()) return "a point needs two numbers";
  if (!toDouble(tk.next(), y)) return "not a number: " + cut(tk.t[tk.i - 1]);
  // Checked while still double, before the narrowing to float below.
  if (std::fabs(x) > kFarthest || std::fabs(y) > kFarthest) return "point out of range";
  out.xy = {static_cast<float>(x), static_cast<float>(y)};
  return std::nullopt;
}

// A lone @ does not count, so what follows the @ is at least one character.
bool atName(const Tokens& tk) {
  return !tk.done() && tk.peek().starts_with("@") && tk.peek().size() >= 2;
}

// Reads `@NAME` into `out`, without the @.
Error readName(Tokens& tk, std::string& out) {
  if (!atName(tk)) return "expected @NAME";
  out = tk.next().substr(1);
  return std::nullopt;
}

// An expect's exact count, when one is written.
Error readTimes(Tokens& tk, std::optional<int>& out) {
  // With no word left `out` stays empty, which means at least once. A written 0 is different: it
  // demands that nothing happened.
  if (tk.done()) return std::nullopt;
  int n = 0;
  if (!toInt(tk.peek(), n) || n < 0) return "not a count: " + cut(tk.peek());
  tk.next();
  out = n;
  return std::nullopt;
}

// --- one reader a command

// A command of one word.
template <class Step>
Error parseBare(Tokens&, ReplayStep& out) {
  out = Step{};
  return std::nullopt;
}

// down, move, tap: one point.
template <class Step>
Error parsePointed(Tokens& tk, ReplayStep& out) {
  Step step;
  // The step is filled on the side, so `out` changes only when the point reads well.
  if (auto e = readPoint(tk, step.at)) return e;
  out = step;
  return std::nullopt;
}

// up, cancel: a point, or none for where the finger is.
template <class Step>
Error parseLift(Tokens& tk, ReplayStep& out) {
  Step step;
  if (!tk.done()) {
    ReplayPoint at;
    if (auto e = readPoint(tk, at)) return e;
    step.at = at;
  }
  out = step;
  return std::nullopt;
}

Error parseWait(Tokens& tk, replay::Wait& step) {
  if (tk.done() || !toDouble(tk.next(), step.seconds) || step.seconds < 0) {
    return "wait needs seconds";
  }
  if (step.seconds > kLongestRunSeconds)
    return "wait is too long: " + cut(tk.t[tk.i - 1]) + " (at most 86400 s, a day)";
  return std::nullopt;
}

Error parseFrames(Tokens& tk, replay::Frames& step) {
  if (tk.done() || !toInt(tk.next(), step.count) || step.count < 0) return "frames needs a count";
  if (step.count > kMostFrames)
    return "frames are too many: " + cut(tk.t[tk.i - 1]) + " (at most 5184000, a day)";
  return std::nullopt;
}

// Each option at most once: a second one would silently override the first.
Error parseDragOption(Tokens& tk, replay::Drag& step, bool& counted) {
  // Options may come in any order, as in `drag @a @b 20 carry @c hold`. A word that is neither
  // hold nor carry has to be the move count.
  const std::string w = tk.next();
  if (w == "hold") {
    if (step.hold) return "hold given twice";
    step.hold = true;
  } else if (w == "carry") {
    if (!step.carry.empty()) return "carry given twice";
    if (!atName(tk)) return "carry needs @NAME";
    step.carry = tk.next().substr(1);
  } else if (counted) {
    // The flag is needed because step.moves has a value even when no count was written, so the
    // number alone cannot show that one was already given.
    return "unexpected: " + cut(w);
  } else if (!toInt(w, step.moves) || step.moves < 1) {
    return "not a move count: " + cut(w);
  } else {
    counted = true;
  }
  return std::nullopt;
}

Error parseDrag(Tokens& tk, replay::Drag& step) {
  if (auto e = readPoint(tk, step.from)) return e;
  if (auto e = readPoint(tk, step.to)) return e;
  bool counted = false;
  while (!tk.done()) {
    if (auto e = parseDragOption(tk, step, counted)) return e;
  }
  return std::nullopt;
}

Error parseRub(Tokens& tk, replay::Rub& step) {
  // Without a word the step keeps its own default count; a written count must be at least 1.
  if (!tk.done() && (!toInt(tk.next(), step.moves) || step.moves < 1)) {
    return "rub needs a move count";
  }
  return std::nullopt;
}

// `key back` stands for the engine's back key. Otherwise a code is taken as any integer that fits,
// so `key 32` is Space.
Error parseKey(Tokens& tk, replay::Key& step) {
  if (tk.done()) return "key needs back or a code";
  const std::string k = tk.next();
  if (k == "back") {
    step.code = eng::kKeyBack;
  } else if (!toInt(k, step.code)) {
    return "not a key: " + cut(k);
  }
  return std::nullopt;
}

Error parseHostInterstitial(Tokens& tk, replay::HostInterstitial& step) {
  // A missing word takes the same way out as a wrong one, so one message serves both.
  const std::string v = tk.done() ? "" : tk.next();
  if (v != "closed" && v != "open") return "host interstitial needs closed or open";
  step.closed = v == "closed";
  return std::nullopt;
}

Error parseHostMissing(Tokens& tk, replay::HostMissing& step) {
  if (tk.done()) return "host missing needs all or a method";
  const std::string method = tk.next();
  // For `all` the method stays empty, which the runner reads as all methods missing.
  if (method == "all") return std::nullopt;
  if (!isHostMethod(method)) return "unknown host method: " + cut(method);
  step.method = method;
  return std::nullopt;
}

Error parseShot(Tokens& tk, replay::Shot& step) {
  if (tk.done()) return "shot needs a file name";
  step.file = tk.next();
  // The name is a single word, so it cannot hold spaces, and the ending is compared with case:
  // `a.PNG` is refused.
  if (!step.file.ends_with(".png")) return "shot needs a .png file name";
  return std::nullopt;
}

Error parseDump(Tokens& tk, replay::Dump& step) {
  return readName(tk, step.node);
}

Error parseExpectScene(Tokens& tk, replay::ExpectScene& step) {
  if (tk.done()) return "expect scene needs a name";
  step.name = tk.next();
  return std::nullopt;
}

// One reader serves both `expect visible` and `expect hidden`; the table fixes the flag when it
// names the instance.
template <bool Visible>
Error parseExpectShown(Tokens& tk, replay::ExpectShown& step) {
  step.visible = Visible;
  return readName(tk, step.node);
}

Error parseExpectSound(Tokens& tk, replay::ExpectSound& step) {
  if (tk.done()) return "expect sound needs a name";
  step.file = tk.next();
  return readTimes(tk, step.times);
}

Error parseExpectHost(Tokens& tk, replay::ExpectHost& step) {
  if (tk.done()) return "expect host needs a name";
  step.method = tk.next();
  if (!isHostMethod(step.method)) return "unknown host method: " + cut(step.method);
  return readTimes(tk, step.times);
}

Error parseExpectLog(Tokens& tk, replay::ExpectLog& step) {
  // Taken as written: the log line is matched with its own spacing.
  step.text = tk.rest();
  if (step.text.empty()) return "expect log needs a text";
  return std::nullopt;
}

// A reader of one step type, as the table holds it.
template <class Step, Error (*Read)(Tokens&, Step&)>
Error parseInto(Tokens& tk, ReplayStep& out) {
  // The step starts from its defaults and reaches `out` only after its reader succeeds. The reader
  // is a template argument, so each instance is a plain function with the signature the table
  // stores.
  Step step;
  if (auto e = Read(tk, step)) return e;
  out = std::move(step);
  return std::nullopt;
}

// The two words that open a family of commands, and what is said when the
// second word is missing or unknown.
struct Family {
  std::string_view word, missing, unknown;
};
constexpr Family kFamilies[] = {
    {"host", "host needs interstitial or missing", "unknown host setting: "},
    {"expect", "expect needs what to expect", "unknown expect: "},
};

struct Verb {
  std::string_view word, second;  // second: empty outside a family
  Error (*parse)(Tokens&, ReplayStep&);
};
// A new command takes a row here, a step type in ReplayStep and a run() overload in the runner. No
// two rows share both words, so their order does not matter.
constexpr Verb kVerbs[] = {
    {"wait", "", parseInto<replay::Wait, parseWait>},
    {"frames", "", parseInto<replay::Frames, parseFrames>},
    {"down", "", parsePointed<replay::Down>},
    {"move", "", parsePointed<replay::Move>},
    {"up", "", parseLift<replay::Up>},
    {"cancel", "", parseLift<replay::Cancel>},
    {"tap", "", parsePointed<replay::Tap>},
    {"drag", "", parseInto<replay::Drag, parseDrag>},
    {"rub", "", parseInto<replay::Rub, parseRub>},
    {"key", "", parseInto<replay::Key, parseKey>},
    {"background", "", parseBare<replay::Background>},
    {"foreground", "", parseBare<replay::Foreground>},
    {"host", "interstitial", parseInto<replay::HostInterstitial, parseHostInterstitial>},
    {"host", "missing", parseInto<replay::HostMissing, parseHostMissing>},
    {"shot", "", parseInto<replay::Shot, parseShot>},
    {"dump", "", parseInto<replay::Dump, parseDump>},
    {"mark", "", parseBare<replay::Mark>},
    {"memory", "", parseBare<replay::Memory>},
    {"expect", "scene", parseInto<replay::ExpectScene, parseExpectScene>},
    {"expect", "visible", parseInto<replay::ExpectShown, parseExpectShown<true>>},
    {"expect", "hidden", parseInto<replay::ExpectShown, parseExpectShown<false>>},
    {"expect", "sound", parseInto<replay::ExpectSound, parseExpectSound>},
    {"expect", "host", parseInto<replay::ExpectHost, parseExpectHost>},
    {"expect", "log", parseInto<replay::ExpectLog, parseExpectLog>},
};

// The caller must pass a line with at least one word. For a family the second word is taken before
// the lookup, so `host foo` is reported as an unknown host setting and a bare `host` as
// incomplete.
Error parseLine(Tokens& tk, ReplayStep& out) {
  const std::string word = tk.next();
  const Family* family = nullptr;
  for (const Family& f : kFamilies) {
    if (f.word == word) family = &f;
  }
  std::string second;
  if (family) {
    if (tk.done()) return std::string(family->missing);
    second = tk.next();
  }
  for (const Verb& verb : kVerbs) {
    // Outside a family `second` is still empty here, which matches the rows that leave theirs
    // empty.
    if (verb.word != word || verb.second != second) continue;
    if (auto e = verb.parse(tk, out)) return e;
    // In `tap 10 20 30` the point takes two numbers, and the 30 is refused here.
    if (!tk.done()) return "unexpected: " + cut(tk.peek());
    return std::nullopt;
  }
  if (family) return std::string(family->unknown) + cut(second);
  return "unknown command: " + cut(word);
}
}  // namespace

std::optional<std::variant<ReplayCommand, ReplayError>> ReplayReader::next() {
  // One byte more than a line may hold, and the NUL getline adds.
  char buffer[kLongestReplayLine + 2];
  while (!over_) {
    in_.getline(buffer, sizeof buffer);
    const auto got = static_cast<std::size_t>(in_.gcount());
    if (in_.bad()) {
      over_ = true;
      return ReplayError{line_ + 1, "cannot read the script"};
    }
    if (got == 0 && in_.eof()) return std::nullopt;
    ++line_;
    // Full without a newline: getline stopped short of the line's end.
    if ((in_.fail() && !in_.eof()) || got > kLongestReplayLine) {
      over_ = true;
      return ReplayError{line_, "a line longer than 4096 bytes"};
    }
    std::string raw(buffer, in_.eof() ? got : got - 1);  // less the newline taken
    if (auto hash = raw.find('#'); hash != std::string::npos) raw.resize(hash);
    Tokens tk = split(std::move(raw));
    if (tk.done()) continue;
    ReplayCommand c;
    c.line = line_;
    if (auto err = parseLine(tk, c.step)) {
      over_ = true;
      return ReplayError{line_, *err};
    }
    return c;
  }
  return std::nullopt;
}

std::variant<std::vector<ReplayCommand>, ReplayError> parseReplay(std::string_view script) {
  std::vector<ReplayCommand> commands;
  std::istringstream in{std::string(script)};
  ReplayReader reader(in);
  while (auto next = reader.next()) {
    if (auto* err = std::get_if<ReplayError>(&*next)) return *err;
    commands.push_back(std::move(std::get<ReplayCommand>(*next)));
  }
  return commands;
}

}  // namespace platform
