#pragma once
// Fixed-interval ticks bound to nodes. A tick may unschedule itself or others,
// or replace the scene, while the scheduler is running it.
#include <cstdint>
#include <functional>
#include <vector>

namespace eng {

class Node;

class Scheduler {
 public:
  Scheduler() = default;
  // Nodes that outlive it no longer point here.
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  void schedule(Node* target, std::function<void(float)> tick, float interval);
  void unscheduleAll(Node* target);
  void update(double dt);
  std::size_t size() const;

 private:
  struct Entry {
    Node* target;
    std::function<void(float)> tick;
    double interval;
    double elapsed;
    bool dead;
  };
  std::vector<Entry> entries_;
  std::vector<Entry> added_;
  bool updating_ = false;
};

}  // namespace eng
