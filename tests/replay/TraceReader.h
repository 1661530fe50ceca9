#pragma once
// Reads a headless run's trace back: one JSON object a line, parsed strictly,
// so a line the runner wrote badly fails the test that reads it.
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace replaytest {

struct JsonValue {
  enum class Type { Null, Bool, Number, String, Array };
  Type type = Type::Null;
  bool boolean = false;
  double number = 0;
  std::string text;  // the string, or the number as written
  std::vector<JsonValue> items;
};

struct TraceEvent {
  std::string raw;
  std::map<std::string, JsonValue> fields;

  bool has(const std::string& key) const { return fields.contains(key); }
  // Each fails the calling test (and returns a neutral value) when the field
  // is absent or of another type.
  std::string str(const std::string& key) const;
  double num(const std::string& key) const;
  bool flag(const std::string& key) const;
  std::vector<double> numbers(const std::string& key) const;
  // The number as it was written, to check its decimals.
  std::string written(const std::string& key) const;
  std::string ev() const { return str("ev"); }
};

// Null when the line is not one flat JSON object.
std::optional<TraceEvent> parseTraceLine(const std::string& line);

// Every line of the file; a line that does not parse fails the test.
std::vector<TraceEvent> readTrace(const std::string& path);

// The events of one kind, in order.
std::vector<TraceEvent> only(const std::vector<TraceEvent>& trace, const std::string& ev);

}  // namespace replaytest
