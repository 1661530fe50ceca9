#pragma once
// Reading a file the game did not write itself. A folder of assets or a
// settings path can hold anything: a pipe would block the game, a device
// never ends and grows memory without bound, a folder is not a file. So only
// a regular file is read, up to a bound, and anything else is refused
// unread, with why in a few words ("a pipe, not a file").
#include <cstddef>
#include <istream>
#include <memory>
#include <string>

namespace eng {

enum class FileFault { None, Missing, NotAFile, TooLarge, Unreadable };

struct FileRead {
  std::string bytes;
  FileFault fault = FileFault::None;
  std::string problem;  // empty when fault is None: bytes is the whole file
  bool ok() const { return fault == FileFault::None; }
};

// The whole file, at most mostBytes of it; more is TooLarge, "larger than 64 KiB".
FileRead readRegularFile(const std::string& path, std::size_t mostBytes);

// The file as a stream of any length, for a reader that keeps only what it
// needs of it (a line); null with fault and problem set when it is not one.
std::unique_ptr<std::istream> openRegularFile(const std::string& path, FileRead& why);

// "64 KiB", "3 MiB", "1000 bytes": a bound as a message gives it.
std::string byteCountText(std::size_t bytes);

}  // namespace eng
