/*
 * Draws two terms from a seeded generator and checks typed digits against the answer; once passed
 * or failed, a gate ignores further digits.
 */
#include "bridge/ParentalGate.h"

#include <random>

namespace bridge {

ParentalGate::ParentalGate(std::uint32_t seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> term(kLowest, kHighest);
  left_ = term(random);
  right_ = term(random);
  typed_.reserve(kAnswerDigits);
}

ParentalGate::Result ParentalGate::press(int digit) {
  if (result_ != Result::Waiting || digit < 0 || digit > 9) {
    return result_;
  }
  typed_.push_back(digit);
  if (static_cast<int>(typed_.size()) == kAnswerDigits) {
    // Typing 4 then 2 compares 42 with the answer.
    result_ = typed_[0] * 10 + typed_[1] == answer() ? Result::Passed : Result::Failed;
  }
  return result_;
}

}  // namespace bridge
