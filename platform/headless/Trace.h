#pragma once
// The trace of a headless run: JSON Lines, one event a line, each stamped with
// the virtual time `t` (seconds, 3 decimals) and the `frame`.
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/headless/HintMark.h"

namespace eng {
class Node;
}

namespace platform {

class Trace {
 public:
  // An empty path writes nothing (events are still counted by the runner).
  explicit Trace(const std::string& path);
  bool isOpen() const { return out_.is_open(); }
  // True once the file could not be opened or a write to it failed.
  bool failed() const { return failed_ || (out_.is_open() && out_.fail()); }
  // Flushes and closes; false when anything was lost (the reason in error()).
  bool close();
  const std::string& error() const { return error_; }

  void setClock(double t, std::uint64_t frame) {
    t_ = t;
    frame_ = frame;
  }
  void scene(std::string_view name);
  void host(std::string_view call, const std::string* arg, const bool* result);
  void effect(std::string_view file);
  void music(std::string_view file, bool loop);
  void log(std::string_view text);
  void node(const eng::Node& node);
  void expect(int line, bool ok);
  void memory(long residentKb);
  void hint(const HintMark& hint);

  static std::string quote(std::string_view s);

 private:
  void begin(const char* ev);
  void end();
  std::ofstream out_;
  bool failed_ = false;
  std::string error_;
  double t_ = 0;
  std::uint64_t frame_ = 0;
};

}  // namespace platform
