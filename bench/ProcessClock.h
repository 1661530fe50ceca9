#pragma once
// How long this process has lived, by the kernel's own count: the benches'
// clock for "exec to the first picture", so the game and the bare window are
// timed alike.
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace bench {

// Seconds since the kernel started this process (its start time in
// /proc/self/stat is in clock ticks since boot); 0 where that cannot be read.
inline double secondsSinceProcessStart() {
  std::FILE* f = std::fopen("/proc/self/stat", "r");
  if (!f) return 0;
  char buf[1024] = {};
  const std::size_t n = std::fread(buf, 1, sizeof buf - 1, f);
  std::fclose(f);
  const char* p = std::strrchr(buf, ')');  // the command name may hold spaces
  if (!p || n == 0) return 0;
  unsigned long long start = 0;
  // Fields after the name: state is the 3rd, starttime the 22nd.
  if (std::sscanf(
          p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %*u %*u %*d %*d %*d %*d %*d %*d %llu",
          &start) != 1)
    return 0;
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  const double ticks = static_cast<double>(sysconf(_SC_CLK_TCK));
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9 -
         static_cast<double>(start) / ticks;
}

}  // namespace bench
