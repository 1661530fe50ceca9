/*
 * Turns a compiled gettext catalogue into a lookup table in memory. read() loads the whole file,
 * settles the byte order from the magic number, then walks two parallel tables, joining entry i of
 * the originals to entry i of the translations. MoReader checks each offset against the buffer
 * before it touches a byte. Once read() is done, translate() needs only the table.
 */
#include "engine/assets/Catalogue.h"

#include <cstdint>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"

namespace eng {
namespace {
constexpr std::uint32_t kMagic = 0x950412de;
constexpr std::uint32_t kMagicSwapped = 0xde120495;
// Our catalogues hold a few hundred words; anything far beyond is not ours.
constexpr std::size_t kMaxBytes = 4u << 20;

// Reverses the four bytes: 0x950412de becomes 0xde120495, the magic number as it reads in a
// catalogue of the other byte order.
std::uint32_t swapped(std::uint32_t v) {
  return (v >> 24) | ((v >> 8) & 0xff00u) | ((v << 8) & 0xff0000u) | (v << 24);
}

// Holds a reference, so the buffer must outlive the reader.
struct MoReader {
  const std::vector<char>& bytes;
  bool swap = false;

  bool word(std::size_t at, std::uint32_t& out) const {
    // Subtracting only after at is known to be within the buffer keeps the difference from
    // wrapping; at + 4 could overflow.
    if (at > bytes.size() || bytes.size() - at < 4) return false;
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i)
      v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    out = swap ? swapped(v) : v;
    return true;
  }
  // The string a table entry (length, offset) at `at` points to.
  bool text(std::size_t at, std::string& out) const {
    std::uint32_t length = 0, offset = 0;
    if (!word(at, length) || !word(at + 4, offset)) return false;
    if (offset > bytes.size() || bytes.size() - offset < length) return false;
    out.assign(bytes.data() + offset, length);
    return true;
  }
};
}  // namespace

std::string Catalogue::pathFor(const std::string& language) {
  return "lang/" + language + "/brindlewick.mo";
}

Catalogue Catalogue::read(const std::string& fullPath) {
  Catalogue catalogue;
  // Returns a fresh catalogue, so a bad entry late in the file also discards the words read before
  // it.
  const auto fail = [&](const char* what) {
    log("words: %s is not a catalogue (%s); its words are said in English", fullPath.c_str(), what);
    return Catalogue{};
  };
  const FileRead file = readRegularFile(fullPath, kMaxBytes);
  if (!file.ok()) return fail(file.problem.c_str());
  const std::vector<char> bytes(file.bytes.begin(), file.bytes.end());

  MoReader mo{bytes};
  std::uint32_t magic = 0;
  if (!mo.word(0, magic)) return fail("too short");
  if (magic == kMagicSwapped) {
    mo.swap = true;
  } else if (magic != kMagic) {
    return fail("wrong magic number");
  }
  std::uint32_t count = 0, originals = 0, translations = 0;
  if (!mo.word(8, count) || !mo.word(12, originals) || !mo.word(16, translations))
    return fail("cut short");
  // Each table spends 8 bytes an entry: a file of 800 bytes can't hold more than 100.
  if (count > bytes.size() / 8) return fail("more entries than the file holds");
  for (std::uint32_t i = 0; i < count; ++i) {
    std::string msgid, msgstr;
    if (!mo.text(originals + std::size_t{i} * 8, msgid) ||
        !mo.text(translations + std::size_t{i} * 8, msgstr))
      return fail("an entry points outside the file");
    // The empty msgid is the catalogue's header; a plural keeps its first form.
    if (msgid.empty() || msgstr.empty()) continue;
    // A plural msgid is "day", NUL, "days" and is stored under "day"; without a NUL, find gives
    // npos and substr keeps the whole string.
    catalogue.words_[msgid.substr(0, msgid.find('\0'))] = msgstr.substr(0, msgstr.find('\0'));
  }
  return catalogue;
}

std::string Catalogue::translate(const std::string& msgid) const {
  const auto it = words_.find(msgid);
  return it == words_.end() ? msgid : it->second;
}

}  // namespace eng
