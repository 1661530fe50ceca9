#pragma once
// What can stand where the game expects one of its own small files besides a
// file, each with the few words the game names it by. A reader given any of
// them must say so at once: a pipe with no writer would hold the game before
// its window opens, a device never ends.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace testsupport {

struct NotAFile {
  const char* what;
  std::function<void(const std::string& path)> make;
  const char* problem;
};

inline std::vector<NotAFile> notAFileCases() {
  namespace fs = std::filesystem;
  return {
      {"a folder", [](const std::string& p) { fs::create_directory(p); },
       "a directory, not a file"},
      {"a pipe", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
       "a pipe, not a file"},
      {"an endless device", [](const std::string& p) { fs::create_symlink("/dev/zero", p); },
       "a device, not a file"},
      {"a link to a pipe",
       [](const std::string& p) {
         ASSERT_EQ(::mkfifo((p + ".pipe").c_str(), 0600), 0);
         fs::create_symlink(p + ".pipe", p);
       },
       "a pipe, not a file"},
  };
}

}  // namespace testsupport
