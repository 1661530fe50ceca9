#pragma once
// What the random runs share: how long a run is (short in the test command,
// long when a variable asks for it) and a seed of a scene's own name, the
// same on every run so a failure can be run again.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace testsupport {

// `variable`'s count when it holds one from 1 to below `bound`, else `usual`;
// a value that is not such a count is said once on stderr, not passed over.
inline int countFromEnvironment(const char* variable, int usual, long bound) {
  const char* text = std::getenv(variable);
  if (text == nullptr || *text == '\0') return usual;
  char* end = nullptr;
  const long n = std::strtol(text, &end, 10);
  if (*end == '\0' && n > 0 && n < bound) return static_cast<int>(n);
  std::fprintf(stderr, "%s: \"%.32s\" is not a count from 1 to %ld; running %d\n", variable, text,
               bound - 1, usual);
  return usual;
}

inline std::uint32_t seedOfName(std::string_view name) {
  std::uint32_t h = 2166136261u;
  for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  return h;
}

}  // namespace testsupport
