#include "engine/core/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <streambuf>

namespace eng {
namespace {

FileRead fault(FileFault f, std::string problem) {
  FileRead r;
  r.fault = f;
  r.problem = std::move(problem);
  return r;
}

FileRead unreadable(int error) {
  return fault(FileFault::Unreadable, std::string("cannot be read: ") + std::strerror(error));
}

// What a path that is there but is no regular file is; empty for a regular file.
std::string notAFile(mode_t mode) {
  if (S_ISREG(mode)) return {};
  if (S_ISDIR(mode)) return "a directory, not a file";
  if (S_ISFIFO(mode)) return "a pipe, not a file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device, not a file";
  if (S_ISSOCK(mode)) return "a socket, not a file";
  return "not a regular file";
}

// An open descriptor of a regular file, or why there is none. The kind is
// looked at before the file is opened (a device is never opened) and again
// on the open file, which a rename in between cannot change; O_NONBLOCK keeps
// that open from waiting for a writer should a pipe have taken the name.
int openChecked(const std::string& path, FileRead& why, struct stat& st) {
  if (::stat(path.c_str(), &st) != 0) {
    why = errno == ENOENT || errno == ENOTDIR ? fault(FileFault::Missing, "missing")
                                              : unreadable(errno);
    return -1;
  }
  if (auto kind = notAFile(st.st_mode); !kind.empty()) {
    why = fault(FileFault::NotAFile, kind);
    return -1;
  }
  int fd = -1;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    why = errno == ENOENT ? fault(FileFault::Missing, "missing") : unreadable(errno);
    return -1;
  }
  if (::fstat(fd, &st) != 0) {
    why = unreadable(errno);
    ::close(fd);
    return -1;
  }
  if (auto kind = notAFile(st.st_mode); !kind.empty()) {
    why = fault(FileFault::NotAFile, kind);
    ::close(fd);
    return -1;
  }
  why = FileRead{};
  return fd;
}

// Reads into `out`; false with errno set on a read error.
bool readSome(int fd, char* out, std::size_t most, std::size_t& got) {
  ssize_t n = -1;
  do {
    n = ::read(fd, out, most);
  } while (n < 0 && errno == EINTR);
  if (n < 0) return false;
  got = static_cast<std::size_t>(n);
  return true;
}

class FileBuffer : public std::streambuf {
 public:
  explicit FileBuffer(int fd) : fd_(fd) {}
  ~FileBuffer() override { ::close(fd_); }
  FileBuffer(const FileBuffer&) = delete;
  FileBuffer& operator=(const FileBuffer&) = delete;

 protected:
  int_type underflow() override {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    std::size_t got = 0;
    // A read error ends the stream; the reader's own check sees badbit.
    if (!readSome(fd_, buffer_, sizeof buffer_, got)) throw std::ios_base::failure("read");
    if (got == 0) return traits_type::eof();
    setg(buffer_, buffer_, buffer_ + got);
    return traits_type::to_int_type(*gptr());
  }
  pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode) override {
    const int whence = dir == std::ios_base::beg   ? SEEK_SET
                       : dir == std::ios_base::cur ? SEEK_CUR
                                                   : SEEK_END;
    // What is buffered but not yet taken stands between the file's place and ours.
    if (dir == std::ios_base::cur) off -= egptr() - gptr();
    const off_t at = ::lseek(fd_, static_cast<off_t>(off), whence);
    if (at < 0) return pos_type(off_type(-1));
    setg(buffer_, buffer_, buffer_);
    return pos_type(static_cast<off_type>(at));
  }
  pos_type seekpos(pos_type pos, std::ios_base::openmode which) override {
    return seekoff(off_type(pos), std::ios_base::beg, which);
  }

 private:
  int fd_;
  char buffer_[16384];
};

class FileStream : public std::istream {
 public:
  explicit FileStream(int fd) : std::istream(nullptr), buffer_(fd) { rdbuf(&buffer_); }

 private:
  FileBuffer buffer_;
};

}  // namespace

std::string byteCountText(std::size_t bytes) {
  constexpr std::size_t kKiB = 1024, kMiB = kKiB * 1024;
  if (bytes >= kMiB && bytes % kMiB == 0) return std::to_string(bytes / kMiB) + " MiB";
  if (bytes >= kKiB && bytes % kKiB == 0) return std::to_string(bytes / kKiB) + " KiB";
  return std::to_string(bytes) + " bytes";
}

FileRead readRegularFile(const std::string& path, std::size_t mostBytes) {
  FileRead out;
  struct stat st {};
  const int fd = openChecked(path, out, st);
  if (fd < 0) return out;
  const FileRead tooLarge = fault(FileFault::TooLarge, "larger than " + byteCountText(mostBytes));
  if (st.st_size > 0 && static_cast<std::size_t>(st.st_size) > mostBytes) {
    ::close(fd);
    return tooLarge;
  }
  // The size said is a hint: the file may grow while it is read, so one byte
  // past the bound is what tells.
  if (st.st_size > 0) out.bytes.reserve(static_cast<std::size_t>(st.st_size) + 1);
  char chunk[16384];
  for (;;) {
    std::size_t got = 0;
    if (!readSome(fd, chunk, sizeof chunk, got)) {
      const int error = errno;
      ::close(fd);
      return unreadable(error);
    }
    if (got == 0) break;
    if (got > mostBytes - out.bytes.size()) {  // what is kept never passes the bound
      ::close(fd);
      return tooLarge;
    }
    out.bytes.append(chunk, got);
  }
  ::close(fd);
  return out;
}

std::unique_ptr<std::istream> openRegularFile(const std::string& path, FileRead& why) {
  struct stat st {};
  const int fd = openChecked(path, why, st);
  if (fd < 0) return nullptr;
  auto stream = std::make_unique<FileStream>(fd);
  // A read error then sets badbit rather than escaping the reader.
  stream->exceptions(std::ios_base::goodbit);
  return stream;
}

}  // namespace eng
