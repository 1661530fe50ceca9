/*
 * Parses an XML property list into a tree of PlistValue by recursive descent. readPlistFile()
 * fetches the bytes and hands them to readPlistMemory(), which runs one XmlPlistReader over them.
 * The reader moves a single cursor, pos_, forward through the text; a step that meets something it
 * doesn't know returns false or nullopt, and the failure passes straight up, so no partly built
 * tree gets out. Callers then look into the finished tree with find() and number().
 */
#include "engine/assets/Plist.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/RegularFile.h"

namespace eng {
namespace {
constexpr int kMaxDepth = 64;                 // a hostile file must not blow the stack
constexpr std::size_t kMaxBytes = 16u << 20;  // far above any sheet or emitter we ship

// A strict reader of the XML property lists we ship: the prolog, a doctype,
// comments, <plist> around one value, and the value elements dict, array,
// key, string, integer, real, true, false, date and data. Anything else is a
// malformed file: the caller logs it and goes on without it.
class XmlPlistReader {
 public:
  // Keeps a view, not a copy: the text must outlive the reader, and the tag names are views into
  // it too.
  explicit XmlPlistReader(std::string_view text) : s_(text) {}

  // An empty root, <plist/> or <plist></plist>, gives a default PlistValue rather than a failure.
  std::optional<PlistValue> document() {
    skipMisc();
    Tag root;
    if (!openTag(root) || root.name != "plist") return std::nullopt;
    PlistValue v;
    if (!root.selfClosing) {
      skipMisc();
      if (!peekCloseTag()) {
        auto inner = value(0);
        if (!inner) return std::nullopt;
        v = std::move(*inner);
        skipMisc();
      }
      if (!closeTag("plist")) return std::nullopt;
    }
    skipMisc();
    // The position alone isn't enough: an unclosed comment also leaves pos_ at the end, and only
    // broken_ tells it from a document read to its finish. Text after the root element fails the
    // second test.
    if (broken_ || pos_ != s_.size()) return std::nullopt;
    return v;
  }

 private:
  struct Tag {
    std::string_view name;
    bool selfClosing = false;
  };

  bool atEnd() const { return pos_ >= s_.size(); }
  bool startsWith(std::string_view p) const {
    // substr throws when its start lies past the end, hence the test before it.
    return pos_ <= s_.size() && s_.substr(pos_).starts_with(p);
  }

  static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
  static bool isNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == ':' || c == '.';
  }

  void skipSpace() {
    while (!atEnd() && isSpace(s_[pos_])) ++pos_;
  }

  // Skips up to and past `end`; false when the file stops first.
  bool skipPast(std::string_view end) {
    const std::size_t at = s_.find(end, pos_);
    if (at == std::string_view::npos) return false;
    pos_ = at + end.size();
    return true;
  }

  // Whitespace, comments, the XML declaration and a doctype between elements.
  // One left open marks the file broken and ends the text.
  void skipMisc() {
    for (;;) {
      skipSpace();
      const char* end = startsWith("<!--")        ? "-->"
                        : startsWith("<?")        ? "?>"
                        : startsWith("<!DOCTYPE") ? ">"
                                                  : nullptr;
      if (!end) return;
      if (!skipPast(end)) {
        broken_ = true;
        pos_ = s_.size();
        return;
      }
    }
  }

  // On success pos_ is just past the '>'. On failure it may stand inside the tag: nothing rewinds
  // it, because the callers give up on the whole document.
  bool openTag(Tag& tag) {
    if (atEnd() || s_[pos_] != '<') return false;
    ++pos_;
    const std::size_t start = pos_;
    while (!atEnd() && isNameChar(s_[pos_])) ++pos_;
    if (pos_ == start) return false;
    tag.name = s_.substr(start, pos_ - start);
    // Attributes (the root's version) are skipped, quotes respected.
    while (!atEnd()) {
      const char c = s_[pos_];
      if (c == '>') {
        ++pos_;
        return true;
      }
      if (c == '/' && pos_ + 1 < s_.size() && s_[pos_ + 1] == '>') {
        pos_ += 2;
        tag.selfClosing = true;
        return true;
      }
      if (c == '"' || c == '\'') {
        // A '>' inside quotes belongs to the attribute, so the scan jumps to the next quote of the
        // same kind.
        const std::size_t close = s_.find(c, pos_ + 1);
        if (close == std::string_view::npos) return false;
        pos_ = close + 1;
      } else if (c == '<') {
        return false;
      } else {
        ++pos_;
      }
    }
    return false;
  }

  bool peekCloseTag() const { return startsWith("</"); }

  bool closeTag(std::string_view name) {
    if (!startsWith("</")) return false;
    pos_ += 2;
    // A prefix match is enough here, since only spaces may stand before the '>' tested below:
    // </dictx> matches "dict" but then fails on the x.
    if (!s_.substr(pos_).starts_with(name)) return false;
    pos_ += name.size();
    skipSpace();
    if (atEnd() || s_[pos_] != '>') return false;
    ++pos_;
    return true;
  }

  // Expects a valid code point; text() has already refused surrogates and values above 0x10FFFF.
  // For example 0x20AC takes the three-byte branch and becomes E2 82 AC.
  static void appendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }

  // Character data up to the next tag, entities and CDATA decoded.
  bool text(std::string& out) {
    // Stops on the '<' of the next tag without consuming it, so closeTag() can read it. Running
    // out of text is a failure, as the element was never closed.
    while (!atEnd()) {
      const char c = s_[pos_];
      // CDATA and comments begin with '<' too, so they are tested before the plain '<' that ends
      // the text. A comment adds nothing: a<!-- x -->b reads as ab.
      if (startsWith("<![CDATA[")) {
        pos_ += 9;
        const std::size_t end = s_.find("]]>", pos_);
        if (end == std::string_view::npos) return false;
        out.append(s_.substr(pos_, end - pos_));
        pos_ = end + 3;
      } else if (startsWith("<!--")) {
        if (!skipPast("-->")) return false;
      } else if (c == '<') {
        return true;
      } else if (c == '\0') {
        return false;  // never valid in XML; a key with a NUL is a damaged file
      } else if (c == '&') {
        const std::size_t semi = s_.find(';', pos_);
        // The limit keeps a stray '&' from pairing with a semicolon far down the text; the longest
        // named entity here, &quot; or &apos;, spans only 5.
        if (semi == std::string_view::npos || semi - pos_ > 12) return false;
        const std::string_view ent = s_.substr(pos_ + 1, semi - pos_ - 1);
        pos_ = semi + 1;
        if (ent == "lt")
          out += '<';
        else if (ent == "gt")
          out += '>';
        else if (ent == "amp")
          out += '&';
        else if (ent == "quot")
          out += '"';
        else if (ent == "apos")
          out += '\'';
        else if (ent.size() > 1 && ent[0] == '#') {
          // For &#233; the entity is "#233", so the digits are "233" in base 10; for &#xE9; the x
          // is skipped as well and "E9" is read in base 16. Both append C3 A9.
          const bool hex = ent[1] == 'x' || ent[1] == 'X';
          const std::string digits(ent.substr(hex ? 2 : 1));
          if (digits.empty()) return false;
          char* end = nullptr;
          errno = 0;
          const unsigned long cp = std::strtoul(digits.c_str(), &end, hex ? 16 : 10);
          // strtoul accepts a leading sign and would wrap a negative number, so signs are refused
          // by hand; *end catches anything left after the digits.
          if (errno || *end || digits[0] == '-' || digits[0] == '+' || cp == 0 || cp > 0x10FFFF ||
              (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
          appendUtf8(out, static_cast<std::uint32_t>(cp));
        } else {
          return false;
        }
      } else {
        out += c;
        ++pos_;
      }
    }
    return false;
  }

  // The text content of a leaf element whose open tag has been read.
  bool leafText(const Tag& tag, std::string& out) {
    // A self-closing leaf leaves out empty: <string/> is an empty string, while <integer/> fails
    // later because parseNumber() refuses empty text.
    if (tag.selfClosing) return true;
    return text(out) && closeTag(tag.name);
  }

  static std::string_view trimmed(std::string_view t) {
    while (!t.empty() && isSpace(t.front())) t.remove_prefix(1);
    while (!t.empty() && isSpace(t.back())) t.remove_suffix(1);
    return t;
  }

  static std::optional<double> parseNumber(std::string_view raw, bool integer) {
    const std::string t(trimmed(raw));
    if (t.empty()) return std::nullopt;
    char* end = nullptr;
    double v = 0;
    if (integer) {
      errno = 0;
      // Base 0 also takes hexadecimal, so "0x10" gives 16.
      const long long n = std::strtoll(t.c_str(), &end, 0);
      if (errno == ERANGE) {
        // Beyond 64 bits: keep the magnitude as a double rather than wrapping.
        v = std::strtod(t.c_str(), &end);
      } else {
        // A double holds whole numbers exactly up to 2^53; larger ones may be rounded.
        v = static_cast<double>(n);
      }
    } else {
      v = std::strtod(t.c_str(), &end);
    }
    // Whichever conversion ran last set end, so this one test refuses trailing text for all of
    // them: "12px" gives nothing.
    if (*end != '\0') return std::nullopt;
    return v;
  }

  // Reads one element with everything under it and leaves pos_ past its end. The root value has
  // depth 0 and each child one more than its parent, so depth 64 is still read and 65 is refused.
  std::optional<PlistValue> value(int depth) {
    if (depth > kMaxDepth) return std::nullopt;
    Tag tag;
    if (!openTag(tag)) return std::nullopt;
    PlistValue out;
    if (tag.name == "dict") {
      PlistDict d;
      if (!tag.selfClosing) {
        for (;;) {
          skipMisc();
          if (peekCloseTag()) break;
          Tag keyTag;
          std::string key;
          // Keys and values must alternate. A key without a value fails too: value() then meets
          // </dict>, where openTag() finds no name after the '<'.
          if (!openTag(keyTag) || keyTag.name != "key" || !leafText(keyTag, key))
            return std::nullopt;
          skipMisc();
          auto v = value(depth + 1);
          if (!v) return std::nullopt;
          d.insert_or_assign(std::move(key), std::move(*v));  // a repeated key: the last wins
        }
        if (!closeTag("dict")) return std::nullopt;
      }
      out.value = std::move(d);
    } else if (tag.name == "array") {
      PlistArray a;
      if (!tag.selfClosing) {
        for (;;) {
          skipMisc();
          if (peekCloseTag()) break;
          auto v = value(depth + 1);
          if (!v) return std::nullopt;
          a.push_back(std::move(*v));
        }
        if (!closeTag("array")) return std::nullopt;
      }
      out.value = std::move(a);
    } else if (tag.name == "true" || tag.name == "false") {
      std::string inner;
      // Both <true/> and <true></true> are accepted, but content other than whitespace makes the
      // element malformed.
      if (!leafText(tag, inner) || !trimmed(inner).empty()) return std::nullopt;
      out.value = tag.name == "true";
    } else if (tag.name == "integer" || tag.name == "real") {
      std::string inner;
      if (!leafText(tag, inner)) return std::nullopt;
      auto n = parseNumber(inner, tag.name == "integer");
      if (!n) return std::nullopt;
      out.value = *n;
    } else if (tag.name == "string" || tag.name == "date" || tag.name == "data") {
      // Dates and data are kept as their text: nothing we ship reads them.
      std::string inner;
      if (!leafText(tag, inner)) return std::nullopt;
      out.value = std::move(inner);
    } else {
      return std::nullopt;
    }
    return out;
  }

  std::string_view s_;
  std::size_t pos_ = 0;
  bool broken_ = false;
};
}  // namespace

// More lenient than the parser: a string counts by its leading number, so "12px" gives 12, while
// "px", a dict or an array gives the fallback.
double PlistValue::number(double fallback) const {
  if (const auto* d = std::get_if<double>(&value)) return *d;
  if (const auto* b = std::get_if<bool>(&value)) return *b ? 1 : 0;
  if (const auto* s = std::get_if<std::string>(&value)) {
    char* end = nullptr;
    const double v = std::strtod(s->c_str(), &end);
    if (end != s->c_str()) return v;
  }
  return fallback;
}

// The result points into this value's own dict, so it must not be used after that entry is erased
// or the value is destroyed. A missing key and a value that isn't a dict both give null.
const PlistValue* PlistValue::find(const std::string& key) const {
  const PlistDict* d = dict();
  if (!d) return nullptr;
  auto it = d->find(key);
  return it == d->end() ? nullptr : &it->second;
}

// The buffer is needed only during the call, as the tree holds its own copies of the strings.
std::optional<PlistValue> readPlistMemory(const char* data, std::size_t size) {
  if (!data || size == 0 || size > kMaxBytes) return std::nullopt;
  std::string_view text(data, size);
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // a UTF-8 byte-order mark
  return XmlPlistReader(text).document();
}

std::optional<PlistValue> readPlistFile(const std::string& fullPath, std::string* problem) {
  const FileRead read = readRegularFile(fullPath, kMaxBytes);
  std::optional<PlistValue> value;
  if (read.ok()) value = readPlistMemory(read.bytes.data(), read.bytes.size());
  // The earliest cause wins: a failed read, then an empty file, then a parse failure. On success
  // problem is cleared, so text from an earlier call doesn't linger.
  if (problem) {
    *problem = !read.ok()           ? read.problem
               : read.bytes.empty() ? "empty"
               : !value             ? "not a property list we read"
                                    : "";
  }
  return value;
}

}  // namespace eng
