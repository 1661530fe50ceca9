#include "engine/scene/Scheduler.h"

#include <algorithm>

#include "engine/scene/Node.h"

namespace eng {
namespace {
// Whole intervals are counted with a hair of tolerance, so 0.01 s ticks at
// 60 frames a second come out at exactly 100 a second despite binary fractions.
constexpr double kEpsilon = 1e-9;
}  // namespace

Scheduler::~Scheduler() {
  for (auto* list : {&entries_, &added_}) {
    for (const Entry& e : *list) {
      if (e.target && e.target->ticksIn_ == this) e.target->ticksIn_ = nullptr;
    }
  }
}

void Scheduler::schedule(Node* target, std::function<void(float)> tick, float interval) {
  if (target) target->ticksIn_ = this;
  Entry e{target, std::move(tick), static_cast<double>(interval), 0.0, false};
  if (updating_) {
    added_.push_back(std::move(e));
  } else {
    entries_.push_back(std::move(e));
  }
}

void Scheduler::unscheduleAll(Node* target) {
  auto kill = [&](std::vector<Entry>& list) {
    for (auto& e : list) {
      if (e.target == target) e.dead = true;
    }
  };
  kill(entries_);
  kill(added_);
  if (!updating_) std::erase_if(entries_, [](const Entry& e) { return e.dead; });
}

void Scheduler::update(double dt) {
  updating_ = true;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].dead) continue;
    if (entries_[i].interval <= 0) {
      entries_[i].tick(static_cast<float>(dt));
      continue;
    }
    entries_[i].elapsed += dt;
    // Re-read the entry after every tick: the tick may unschedule it.
    while (!entries_[i].dead && entries_[i].elapsed + kEpsilon >= entries_[i].interval) {
      entries_[i].elapsed -= entries_[i].interval;
      entries_[i].tick(static_cast<float>(entries_[i].interval));
    }
  }
  updating_ = false;
  std::erase_if(entries_, [](const Entry& e) { return e.dead; });
  for (auto& e : added_) {
    if (!e.dead) entries_.push_back(std::move(e));
  }
  added_.clear();
}

std::size_t Scheduler::size() const {
  return static_cast<std::size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.dead; }) +
      std::count_if(added_.begin(), added_.end(), [](const Entry& e) { return !e.dead; }));
}

}  // namespace eng
