/*
 * Judges a sound from its headers and sizes, without decoding a sample. soundFileProblem() reads
 * the file within a size limit, picks the format from the file's ending and passes the bytes to
 * soundBytesProblem(), which runs the WAV or the MP3 check. Each step returns a short reason, or
 * nothing when it finds no fault.
 */
#include "engine/assets/SoundFile.h"

#include <cstdint>

#include "engine/core/RegularFile.h"

namespace eng {
namespace {
constexpr std::size_t kMaxSoundBytes = 64u << 20;

// Reads four bytes, lowest first; the caller makes sure they exist. The casts through unsigned
// char keep bytes from 0x80 up from being sign-extended where char is signed.
std::uint32_t le32(const std::string& b, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
std::uint32_t be32(const std::string& b, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) << 24 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3]));
}
unsigned byteAt(const std::string& b, std::size_t at) {
  return static_cast<unsigned char>(b[at]);
}

// Walks the chunks after the 12-byte header, skipping unknown ones, until "data" settles the
// answer. The format chunk must come before it, and running out of chunks counts as cut short.
std::optional<std::string> wavProblem(const std::string& b) {
  if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0)
    return "not a WAV file";
  bool format = false;
  for (std::size_t at = 12; at + 8 <= b.size();) {
    const std::uint32_t size = le32(b, at + 4);
    const std::size_t body = at + 8;
    if (b.compare(at, 4, "fmt ") == 0) {
      if (size < 16 || body + 16 > b.size()) return "cut short";
      format = true;
    } else if (b.compare(at, 4, "data") == 0) {
      if (!format) return "no sound format before the samples";
      // body is at most b.size() by the loop condition, so the subtraction cannot wrap, as adding
      // size to body might.
      if (size > b.size() - body) return "cut short";
      return std::nullopt;
    }
    // Chunks are padded to an even length: a size of 5 moves on by 6 bytes.
    at = body + size + (size & 1);
    if (at < body) break;  // wrapped: a damaged chunk size
  }
  return "cut short";
}

std::optional<std::string> mp3Problem(const std::string& b) {
  std::size_t start = 0;
  if (b.size() >= 10 && b.compare(0, 3, "ID3") == 0) {
    // The tag size is stored in seven bits a byte.
    const std::size_t tag = (byteAt(b, 6) & 0x7F) << 21 | (byteAt(b, 7) & 0x7F) << 14 |
                            (byteAt(b, 8) & 0x7F) << 7 | (byteAt(b, 9) & 0x7F);
    // Size bytes 0, 0, 2, 1 give 2 * 128 + 1 = 257, so the audio starts at 267, after the 10-byte
    // tag header.
    start = 10 + tag;
  }
  if (start + 4 > b.size()) return b.size() <= 10 ? "not an MP3 file" : "cut short";
  const unsigned h1 = byteAt(b, start + 1), h3 = byteAt(b, start + 3);
  // A frame starts with eleven set bits, and layer bits of zero are reserved.
  if (byteAt(b, start) != 0xFF || (h1 & 0xE0) != 0xE0 || (h1 & 0x06) == 0) return "not an MP3 file";
  // The encoder's summary frame, when there is one, says how long the stream is.
  const bool mpeg1 = (h1 & 0x18) == 0x18;
  const bool mono = (h3 & 0xC0) == 0xC0;
  // The summary follows the side information, whose length depends on version and channels: for
  // MPEG-1 stereo it lies 4 + 32 = 36 bytes after the frame's start.
  const std::size_t side = mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17);
  const std::size_t tagAt = start + 4 + side;
  if (tagAt + 8 > b.size()) return "cut short";
  if (b.compare(tagAt, 4, "Xing") == 0 || b.compare(tagAt, 4, "Info") == 0) {
    const std::uint32_t flags = be32(b, tagAt + 4);
    std::size_t field = tagAt + 8;
    // Flag 1 announces a frame count, which is stored before the byte count announced by flag 2.
    if (flags & 1) field += 4;
    if (flags & 2) {
      if (field + 4 > b.size()) return "cut short";
      // The count covers the stream only, so a leading ID3 tag is left out of the comparison.
      if (be32(b, field) > b.size() - start) return "cut short";
    }
  }
  return std::nullopt;
}
}  // namespace

std::optional<std::string> soundBytesProblem(const std::string& bytes, bool wav) {
  if (bytes.empty()) return "empty";
  return wav ? wavProblem(bytes) : mp3Problem(bytes);
}

std::optional<std::string> soundFileProblem(const std::string& fullPath) {
  const FileRead read = readRegularFile(fullPath, kMaxSoundBytes);
  if (!read.ok()) return read.problem;
  const bool wav =
      fullPath.size() >= 4 && (fullPath.ends_with(".wav") || fullPath.ends_with(".WAV"));
  return soundBytesProblem(read.bytes, wav);
}

}  // namespace eng
