#pragma once
// The check a grown-up passes before a store link leaves the game: a sum with
// a two-digit answer, typed on a keypad of the ten digits. A small child who
// taps at random hits it once in a hundred tries; an adult needs a moment.
#include <cstdint>
#include <vector>

namespace bridge {

class ParentalGate {
 public:
  enum class Result { Waiting, Passed, Failed };

  // The sum is drawn from the seed; both terms are 3..9 and add up to 10..18.
  explicit ParentalGate(std::uint32_t seed);

  int left() const { return left_; }
  int right() const { return right_; }
  int answer() const { return left_ + right_; }
  static constexpr int kAnswerDigits = 2;

  // Digits typed so far, at most kAnswerDigits; Waiting until all are typed.
  const std::vector<int>& typed() const { return typed_; }
  Result result() const { return result_; }
  // A digit 0..9 pressed; anything else, or a press after the result, is ignored.
  Result press(int digit);

 private:
  int left_;
  int right_;
  std::vector<int> typed_;
  Result result_ = Result::Waiting;
};

}  // namespace bridge
