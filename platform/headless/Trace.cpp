/*
 * Writes the events of a run as JSON text. Each event method returns at once when no file is open;
 * otherwise begin writes the opening brace and the stamp, the method adds its own fields, each
 * with a leading comma, and end closes the line. The stamp is whatever setClock last stored, so
 * the clock has to be set before the events it should date. A failed write leaves the stream in a
 * failed state, which close turns into the return value and the error text.
 */
#include "platform/headless/Trace.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/scene/Node.h"

namespace platform {
namespace {
// JSON has no infinity or NaN, so those become null. Otherwise six significant digits are kept:
// 1234.5678 is written as 1234.57.
std::string number(double v) {
  if (!std::isfinite(v)) return "null";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6g", v);
  return buf;
}
}  // namespace

Trace::Trace(const std::string& path) {
  if (path.empty()) return;
  out_.open(path, std::ios::out | std::ios::trunc);
  failed_ = !out_.is_open();
  if (failed_) error_ = std::strerror(errno);
}

bool Trace::close() {
  // Nothing open: true for an empty path or after a good close, false when the file never opened.
  if (!out_.is_open()) return !failed_;
  // Cleared so that an old errno is not reported as the reason for this flush.
  errno = 0;
  out_.flush();
  const bool ok = !out_.fail();
  if (!ok && error_.empty()) error_ = errno ? std::strerror(errno) : "write failed";
  out_.close();
  failed_ = failed_ || !ok;
  return ok;
}

std::string Trace::quote(std::string_view s) {
  std::string q = "\"";
  for (char ch : s) {
    // A plain char may be signed; a UTF-8 byte such as 0xC3 would then be negative and be escaped
    // as a control character.
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"':
        q += "\\\"";
        break;
      case '\\':
        q += "\\\\";
        break;
      case '\n':
        q += "\\n";
        break;
      case '\r':
        q += "\\r";
        break;
      case '\t':
        q += "\\t";
        break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          q += buf;
        } else {
          q += ch;
        }
    }
  }
  return q + "\"";
}

// The event name goes in unescaped and has to fit: the buffer holds 63 characters, of which the
// fixed text takes 22.
void Trace::begin(const char* ev) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "{\"t\":%.3f,\"frame\":%llu,\"ev\":\"%s\"", t_,
                static_cast<unsigned long long>(frame_), ev);
  out_ << buf;
}

void Trace::end() {
  out_ << "}\n";
}

void Trace::scene(std::string_view name) {
  if (!isOpen()) return;
  begin("scene");
  out_ << ",\"name\":" << quote(name);
  end();
}

// A null `arg` or `result` leaves its field out, so a call without an argument differs from one
// with an empty string.
void Trace::host(std::string_view call, const std::string* arg, const bool* result) {
  if (!isOpen()) return;
  begin("host");
  out_ << ",\"call\":" << quote(call);
  if (arg) out_ << ",\"arg\":" << quote(*arg);
  if (result) out_ << ",\"result\":" << (*result ? "true" : "false");
  end();
}

void Trace::effect(std::string_view file) {
  if (!isOpen()) return;
  begin("effect");
  out_ << ",\"file\":" << quote(file);
  end();
}

void Trace::music(std::string_view file, bool loop) {
  if (!isOpen()) return;
  begin("music");
  out_ << ",\"file\":" << quote(file) << ",\"loop\":" << (loop ? "true" : "false");
  end();
}

void Trace::log(std::string_view text) {
  if (!isOpen()) return;
  begin("log");
  out_ << ",\"text\":" << quote(text);
  end();
}

void Trace::node(const eng::Node& n) {
  if (!isOpen()) return;
  const eng::Rect box = n.getWorldBoundingBox();
  begin("node");
  out_ << ",\"name\":" << quote(n.getName()) << ",\"x\":" << number(n.getPosition().x)
       << ",\"y\":" << number(n.getPosition().y)
       << ",\"visible\":" << (n.isVisible() ? "true" : "false") << ",\"opacity\":" << n.getOpacity()
       << ",\"scaleX\":" << number(n.getScaleX()) << ",\"scaleY\":" << number(n.getScaleY())
       << ",\"rotation\":" << number(n.getRotation()) << ",\"z\":" << n.getLocalZOrder()
       << ",\"tag\":" << n.getTag() << ",\"box\":[" << number(box.minX()) << ","
       << number(box.minY()) << "," << number(box.size.width) << "," << number(box.size.height)
       << "]";
  end();
}

void Trace::expect(int line, bool ok) {
  if (!isOpen()) return;
  begin("expect");
  out_ << ",\"line\":" << line << ",\"ok\":" << (ok ? "true" : "false");
  end();
}

void Trace::memory(long residentKb) {
  if (!isOpen()) return;
  begin("memory");
  out_ << ",\"rss_kb\":" << residentKb;
  end();
}

void Trace::hint(const HintMark& h) {
  if (!isOpen()) return;
  begin("hint");
  out_ << ",\"kind\":\"" << kindName(h.kind) << "\",\"from\":[" << number(h.from.x) << ","
       << number(h.from.y) << "],\"to\":[" << number(h.to.x) << "," << number(h.to.y) << "]";
  end();
}

}  // namespace platform
