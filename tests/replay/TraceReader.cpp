/*
 * Turns the JSON lines of a trace into events that a test can query. readTrace feeds each line to
 * parseTraceLine, where a Reader walks the text once and fills the field map. The typed getters
 * all go through one lookup, which records a non-fatal gtest failure and lets the caller return a
 * neutral value, so a test carries on after a bad field. A malformed line is likewise reported and
 * left out of the result.
 */
#include "tests/replay/TraceReader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace replaytest {
namespace {

// Recursive-descent parser over one line. The helpers share the cursor i_, and a failed parse does
// not rewind it, so a Reader serves for a single object() call.
class Reader {
 public:
  explicit Reader(const std::string& s) : s_(s) {}

  std::optional<TraceEvent> object() {
    TraceEvent e;
    e.raw = s_;
    if (!eat('{')) return std::nullopt;
    // Testing for the closing brace first lets {} through as an event without fields. Inside the
    // loop a key must follow each comma, so {"a":1,} is refused.
    if (!eat('}')) {
      do {
        std::string key;
        JsonValue v;
        if (!string(key) || !eat(':') || !value(v)) return std::nullopt;
        if (!e.fields.emplace(key, std::move(v)).second) return std::nullopt;  // a key twice
      } while (eat(','));
      if (!eat('}')) return std::nullopt;
    }
    // Only blanks and tabs may follow the object. Anything else, a carriage return included,
    // rejects the line.
    skipSpace();
    if (i_ != s_.size()) return std::nullopt;
    return e;
  }

 private:
  void skipSpace() {
    while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t')) ++i_;
  }
  bool eat(char c) {
    skipSpace();
    if (i_ < s_.size() && s_[i_] == c) {
      ++i_;
      return true;
    }
    return false;
  }
  // Moves the cursor only on a full match, so value() can try one word after another from the same
  // place.
  bool literal(const char* word) {
    const std::string w = word;
    if (s_.compare(i_, w.size(), w) != 0) return false;
    i_ += w.size();
    return true;
  }
  // Appends the decoded text to out, which may hold a partial string when this returns false.
  bool string(std::string& out) {
    if (!eat('"')) return false;
    while (i_ < s_.size()) {
      const char c = s_[i_++];
      if (c == '"') return true;
      // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative there
      // and be taken for a control character.
      if (static_cast<unsigned char>(c) < 0x20) return false;
      if (c != '\\') {
        out += c;
        continue;
      }
      if (i_ >= s_.size()) return false;
      const char esc = s_[i_++];
      switch (esc) {
        case '"':
          out += '"';
          break;
        case '\\':
          out += '\\';
          break;
        case '/':
          out += '/';
          break;
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'u': {
          if (i_ + 4 > s_.size()) return false;
          // Four hex digits become one byte: 001b gives 27, the escape character.
          const long code = std::strtol(s_.substr(i_, 4).c_str(), nullptr, 16);
          i_ += 4;
          if (code >= 0x80) return false;  // the trace escapes control bytes only
          out += static_cast<char>(code);
          break;
        }
        default:
          return false;
      }
    }
    return false;
  }
  // Picks the type by the first character. An object inside the line matches no branch and fails
  // at digits(), which keeps events flat.
  bool value(JsonValue& v) {
    skipSpace();
    if (i_ >= s_.size()) return false;
    const char c = s_[i_];
    if (c == '"') {
      v.type = JsonValue::Type::String;
      return string(v.text);
    }
    if (c == '[') {
      ++i_;
      v.type = JsonValue::Type::Array;
      if (eat(']')) return true;
      do {
        JsonValue item;
        if (!value(item)) return false;
        v.items.push_back(std::move(item));
      } while (eat(','));
      return eat(']');
    }
    if (literal("true")) {
      v.type = JsonValue::Type::Bool;
      v.boolean = true;
      return true;
    }
    if (literal("false")) {
      v.type = JsonValue::Type::Bool;
      return true;
    }
    // Nothing to set, since a fresh JsonValue is already Null.
    if (literal("null")) return true;
    // A JSON number: -?digits[.digits][e[+-]digits]
    const std::size_t start = i_;
    if (i_ < s_.size() && s_[i_] == '-') ++i_;
    auto digits = [&] {
      const std::size_t from = i_;
      while (i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9') ++i_;
      return i_ > from;
    };
    if (!digits()) return false;
    if (i_ < s_.size() && s_[i_] == '.') {
      ++i_;
      if (!digits()) return false;
    }
    if (i_ < s_.size() && (s_[i_] == 'e' || s_[i_] == 'E')) {
      ++i_;
      if (i_ < s_.size() && (s_[i_] == '+' || s_[i_] == '-')) ++i_;
      if (!digits()) return false;
    }
    v.type = JsonValue::Type::Number;
    // The spelling is kept beside the value: 1.50 is stored as the text "1.50" and the number 1.5.
    v.text = s_.substr(start, i_ - start);
    v.number = std::strtod(v.text.c_str(), nullptr);
    return true;
  }

  const std::string& s_;
  std::size_t i_ = 0;
};

// The pointer returned points into e.fields, so it is good only while the event lives and that
// entry stays.
const JsonValue* field(const TraceEvent& e, const std::string& key, JsonValue::Type type) {
  auto it = e.fields.find(key);
  if (it == e.fields.end()) {
    ADD_FAILURE() << "no \"" << key << "\" in " << e.raw;
    return nullptr;
  }
  if (it->second.type != type) {
    ADD_FAILURE() << "\"" << key << "\" has another type in " << e.raw;
    return nullptr;
  }
  return &it->second;
}

}  // namespace

std::string TraceEvent::str(const std::string& key) const {
  const JsonValue* v = field(*this, key, JsonValue::Type::String);
  return v ? v->text : std::string();
}

double TraceEvent::num(const std::string& key) const {
  const JsonValue* v = field(*this, key, JsonValue::Type::Number);
  return v ? v->number : 0;
}

bool TraceEvent::flag(const std::string& key) const {
  const JsonValue* v = field(*this, key, JsonValue::Type::Bool);
  return v && v->boolean;
}

std::vector<double> TraceEvent::numbers(const std::string& key) const {
  std::vector<double> out;
  const JsonValue* v = field(*this, key, JsonValue::Type::Array);
  if (!v) return out;
  for (const JsonValue& item : v->items) {
    if (item.type != JsonValue::Type::Number) {
      ADD_FAILURE() << "\"" << key << "\" holds a non-number in " << raw;
      // One wrong element discards the whole list, so no caller sees a shortened one.
      return {};
    }
    out.push_back(item.number);
  }
  return out;
}

std::string TraceEvent::written(const std::string& key) const {
  const JsonValue* v = field(*this, key, JsonValue::Type::Number);
  return v ? v->text : std::string();
}

std::optional<TraceEvent> parseTraceLine(const std::string& line) {
  return Reader(line).object();
}

std::vector<TraceEvent> readTrace(const std::string& path) {
  std::vector<TraceEvent> out;
  std::ifstream in(path);
  if (!in) {
    ADD_FAILURE() << "no trace at " << path;
    return out;
  }
  int n = 0;
  for (std::string line; std::getline(in, line);) {
    // Counted before parsing, so the number in the failure message is the line's place in the
    // file, from 1. A blank line fails too.
    ++n;
    if (auto e = parseTraceLine(line)) {
      out.push_back(std::move(*e));
    } else {
      ADD_FAILURE() << path << ":" << n << " is not a JSON object: " << line;
    }
  }
  return out;
}

std::vector<TraceEvent> only(const std::vector<TraceEvent>& trace, const std::string& ev) {
  std::vector<TraceEvent> out;
  for (const TraceEvent& e : trace) {
    auto it = e.fields.find("ev");
    // An event without an "ev" field is passed over without a test failure, unlike a lookup
    // through ev().
    if (it != e.fields.end() && it->second.text == ev) out.push_back(e);
  }
  return out;
}

}  // namespace replaytest
