#pragma once
// Runs the real game binary from a test: the exit code and what it wrote to
// stderr. Shared by the suites that drive the whole program.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace replaytest {

// A shell word that means exactly `s`.
inline std::string quoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

inline std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

struct GameExit {
  int code = -1;  // 128 + the signal when it was killed
  std::string err;
};

// `args` are shell words after the binary; stderr goes through errPath.
inline GameExit runGame(const std::string& binary, const std::string& args,
                        const std::filesystem::path& errPath,
                        const std::string& input = "/dev/null") {
  const std::string cmd =
      quoted(binary) + " " + args + " 2>" + quoted(errPath.string()) + " <" + quoted(input);
  const int status = std::system(cmd.c_str());
  GameExit r;
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  r.err = slurp(errPath);
  return r;
}

}  // namespace replaytest
