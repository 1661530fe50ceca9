#pragma once
// Something a node does over time. Each action is made fresh for one use and
// owned by the node that runs it. Every timed kind changes its property linearly.
//
// Timing: an action receives the dt of every action pass after it was started.
// A timed action applies its final value in the pass where its elapsed time
// reaches its duration; a "done" call step placed after it in a sequence runs in
// that same pass, after the final value. Leftover time flows to the next step.
#include <cstdint>
#include <memory>

namespace eng {

class Node;

class Action {
 public:
  virtual ~Action() = default;

  // Binds to the node and reads start values ("to" kinds).
  virtual void start(Node& target);
  // Advances by dt seconds; returns the time left over once done (0 if not done).
  virtual double step(double dt) = 0;
  bool isDone() const { return done_; }
  // Total length; 0 for instant kinds, negative for endless ones.
  virtual double duration() const { return 0; }

  // A stopped action stays alive until its node sweeps it, so a runner that is
  // mid-step can check this after every call step and return.
  // Nested actions see their node's stopAllActions through the node's serial.
  void markStopped() { stopped_ = true; }
  bool isStopped() const;

 protected:
  Node* target_ = nullptr;
  std::uint64_t stopSerial_ = 0;
  bool done_ = false;
  bool stopped_ = false;
};

using ActionPtr = std::unique_ptr<Action>;

}  // namespace eng
