#pragma once
// The check a grown-up passes before a store link leaves the game or the
// grown-ups' corner opens: a sum of two two-digit numbers (which a
// five-year-old cannot do in their head), its two-digit answer typed on a
// keypad of the ten digits. A small child who taps at random hits it once in
// a hundred tries; an adult needs a moment.
#include <cstdint>
#include <vector>

namespace bridge {

class ParentalGate {
 public:
  enum class Result { Waiting, Passed, Failed };

  // The sum is drawn from the seed; both terms are kLowest..kHighest, so the
  // answer is 22..98, always two digits.
  static constexpr int kLowest = 11;
  static constexpr int kHighest = 49;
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
