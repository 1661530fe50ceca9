#include "platform/headless/ReplayScript.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "bridge/HostMethods.h"

namespace platform {
namespace {
using Kind = ReplayCommand::Kind;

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
    const std::size_t from = at[i];
    const std::size_t to = at.back() + t.back().size();
    i = t.size();
    return line.substr(from, to - from);
  }
};

bool isSpace(char ch) {
  return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n' || ch == '\v' || ch == '\f';
}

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

// The methods the game can call. A name outside them is a typo, and would
// make `expect host NAME 0` pass without testing anything.
constexpr const bridge::HostMethod* kHostMethods[] = {
    &bridge::kShowAddBanner,          &bridge::kHideAddBanner,
    &bridge::kShowExitDialogue,       &bridge::kOpenURL,
    &bridge::kRequestNewInterstitial, &bridge::kShowAdmobInterstitial,
    &bridge::kIsInterstialClosed,
};

bool isHostMethod(const std::string& name) {
  for (const bridge::HostMethod* m : kHostMethods) {
    if (name == m->name) return true;
  }
  return false;
}

// About a year: a longer wait is a slipped exponent, and would never end.
constexpr double kLongestWait = 3.0e7;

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
  errno = 0;
  out = std::strtod(b, &p);
  return errno == 0 && p == e && std::isfinite(out);
#endif
}

// A word quoted in a message: a line of garbage must not fill the terminal.
std::string cut(const std::string& word) {
  constexpr std::size_t kMost = 40;
  return word.size() <= kMost ? word : word.substr(0, kMost) + "...";
}

// Far beyond the screen, yet every value converts to float exactly enough.
constexpr double kFarthest = 1.0e5;

bool toInt(const std::string& s, int& out) {
  const char* b = s.data();
  const char* e = b + s.size();
  auto [p, ec] = std::from_chars(b, e, out);
  return ec == std::errc() && p == e;
}

// Reads `X Y` or `@NAME`; an error text when neither is there.
std::optional<std::string> readPoint(Tokens& tk, ReplayPoint& out) {
  if (tk.done()) return "a point (X Y or @NAME) is missing";
  if (tk.peek().starts_with("@")) {
    out.name = tk.next().substr(1);
    if (out.name.empty()) return "a node name is missing after @";
    return std::nullopt;
  }
  double x = 0, y = 0;
  if (!toDouble(tk.next(), x)) return "not a number: " + cut(tk.t[tk.i - 1]);
  if (tk.done()) return "a point needs two numbers";
  if (!toDouble(tk.next(), y)) return "not a number: " + cut(tk.t[tk.i - 1]);
  if (std::fabs(x) > kFarthest || std::fabs(y) > kFarthest) return "point out of range";
  out.xy = {static_cast<float>(x), static_cast<float>(y)};
  return std::nullopt;
}

std::optional<std::string> parseLine(Tokens& tk, ReplayCommand& c) {
  const std::string verb = tk.next();
  auto optionalCount = [&]() -> std::optional<std::string> {
    if (tk.done()) return std::nullopt;
    if (!toInt(tk.peek(), c.count) || c.count < 0) return "not a count: " + cut(tk.peek());
    tk.next();
    return std::nullopt;
  };
  auto point = [&](std::optional<ReplayPoint>& slot) -> std::optional<std::string> {
    ReplayPoint p;
    if (auto err = readPoint(tk, p)) return err;
    slot = p;
    return std::nullopt;
  };
  auto name = [&]() -> std::optional<std::string> {
    if (tk.done() || !tk.peek().starts_with("@") || tk.peek().size() < 2) return "expected @NAME";
    c.text = tk.next().substr(1);
    return std::nullopt;
  };

  if (verb == "wait") {
    c.kind = Kind::Wait;
    if (tk.done() || !toDouble(tk.next(), c.seconds) || c.seconds < 0) return "wait needs seconds";
    if (c.seconds > kLongestWait) return "wait is too long: " + cut(tk.t[tk.i - 1]);
  } else if (verb == "frames") {
    c.kind = Kind::Frames;
    if (tk.done() || !toInt(tk.next(), c.count) || c.count < 0) return "frames needs a count";
  } else if (verb == "down" || verb == "move" || verb == "tap") {
    c.kind = verb == "down" ? Kind::Down : verb == "move" ? Kind::Move : Kind::Tap;
    if (auto e = point(c.from)) return e;
  } else if (verb == "up" || verb == "cancel") {
    c.kind = verb == "up" ? Kind::Up : Kind::Cancel;
    if (!tk.done()) {
      if (auto e = point(c.from)) return e;
    }
  } else if (verb == "drag") {
    c.kind = Kind::Drag;
    c.count = 10;
    if (auto e = point(c.from)) return e;
    if (auto e = point(c.to)) return e;
    // Each option at most once: a second one would silently override the first.
    bool counted = false;
    while (!tk.done()) {
      const std::string w = tk.next();
      if (w == "hold") {
        if (c.hold) return "hold given twice";
        c.hold = true;
      } else if (w == "carry") {
        if (!c.carry.empty()) return "carry given twice";
        if (tk.done() || !tk.peek().starts_with("@") || tk.peek().size() < 2)
          return "carry needs @NAME";
        c.carry = tk.next().substr(1);
      } else if (counted) {
        return "unexpected: " + cut(w);
      } else if (!toInt(w, c.count) || c.count < 1) {
        return "not a move count: " + cut(w);
      } else {
        counted = true;
      }
    }
  } else if (verb == "rub") {
    c.kind = Kind::Rub;
    c.count = 10;
    if (!tk.done() && (!toInt(tk.next(), c.count) || c.count < 1)) return "rub needs a move count";
  } else if (verb == "key") {
    c.kind = Kind::Key;
    if (tk.done()) return "key needs back or a code";
    const std::string k = tk.next();
    if (k == "back") {
      c.count = 6;
    } else if (!toInt(k, c.count)) {
      return "not a key: " + cut(k);
    }
  } else if (verb == "background") {
    c.kind = Kind::Background;
  } else if (verb == "foreground") {
    c.kind = Kind::Foreground;
  } else if (verb == "host") {
    if (tk.done()) return "host needs interstitial or missing";
    const std::string what = tk.next();
    if (what == "interstitial") {
      c.kind = Kind::HostInterstitial;
      const std::string v = tk.done() ? "" : tk.next();
      if (v != "closed" && v != "open") return "host interstitial needs closed or open";
      c.flag = v == "closed";
    } else if (what == "missing") {
      c.kind = Kind::HostMissing;
      if (tk.done()) return "host missing needs all or a method";
      c.text = tk.next();
      c.flag = c.text == "all";
      if (!c.flag && !isHostMethod(c.text)) return "unknown host method: " + cut(c.text);
    } else {
      return "unknown host setting: " + cut(what);
    }
  } else if (verb == "shot") {
    c.kind = Kind::Shot;
    if (tk.done()) return "shot needs a file name";
    c.text = tk.next();
    if (!c.text.ends_with(".png")) return "shot needs a .png file name";
  } else if (verb == "dump") {
    c.kind = Kind::Dump;
    if (auto e = name()) return e;
  } else if (verb == "mark") {
    c.kind = Kind::Mark;
  } else if (verb == "memory") {
    c.kind = Kind::Memory;
  } else if (verb == "expect") {
    if (tk.done()) return "expect needs what to expect";
    const std::string what = tk.next();
    if (what == "scene") {
      c.kind = Kind::ExpectScene;
      if (tk.done()) return "expect scene needs a name";
      c.text = tk.next();
    } else if (what == "visible" || what == "hidden") {
      c.kind = what == "visible" ? Kind::ExpectVisible : Kind::ExpectHidden;
      if (auto e = name()) return e;
    } else if (what == "sound" || what == "host") {
      c.kind = what == "sound" ? Kind::ExpectSound : Kind::ExpectHost;
      if (tk.done()) return "expect " + what + " needs a name";
      c.text = tk.next();
      if (c.kind == Kind::ExpectHost && !isHostMethod(c.text))
        return "unknown host method: " + cut(c.text);
      if (auto e = optionalCount()) return e;
    } else if (what == "log") {
      c.kind = Kind::ExpectLog;
      // Taken as written: the log line is matched with its own spacing.
      c.text = tk.rest();
      if (c.text.empty()) return "expect log needs a text";
    } else {
      return "unknown expect: " + cut(what);
    }
  } else {
    return "unknown command: " + cut(verb);
  }
  if (!tk.done()) return "unexpected: " + cut(tk.peek());
  return std::nullopt;
}
}  // namespace

std::string printable(std::string_view text, std::size_t most) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (out.size() >= most) {
      out += "...";
      break;
    }
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      static const char* hex = "0123456789abcdef";
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

std::variant<std::vector<ReplayCommand>, ReplayError> parseReplay(std::string_view script) {
  std::vector<ReplayCommand> commands;
  std::istringstream in{std::string(script)};
  std::string raw;
  int lineNo = 0;
  while (std::getline(in, raw)) {
    ++lineNo;
    if (auto hash = raw.find('#'); hash != std::string::npos) raw.resize(hash);
    Tokens tk = split(std::move(raw));
    if (tk.done()) continue;
    ReplayCommand c;
    c.line = lineNo;
    if (auto err = parseLine(tk, c)) return ReplayError{lineNo, *err};
    commands.push_back(std::move(c));
  }
  return commands;
}

}  // namespace platform
