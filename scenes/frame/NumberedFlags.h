#pragma once
// Flags a chore keeps one per batch, sack or step, looked up by the number the
// child counts (First to Last), so the code reads like the chore's own count.
#include <array>
#include <cassert>
#include <cstddef>

namespace scenes {

template <int First, int Last>
class NumberedFlags {
  static_assert(First <= Last);

 public:
  bool& operator[](int number) { return flags_[index(number)]; }
  bool operator[](int number) const { return flags_[index(number)]; }

 private:
  static std::size_t index(int number) {
    assert(number >= First && number <= Last);
    return static_cast<std::size_t>(number - First);
  }

  std::array<bool, static_cast<std::size_t>(Last - First + 1)> flags_{};
};

}  // namespace scenes
