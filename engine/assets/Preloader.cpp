/*
 * Moves picture decoding ahead of the frame that needs the picture. want() and alsoWant() turn
 * paths into jobs in queue_. A worker carries a job through inFlight_ to finished_; without
 * workers, adoptFinished() decodes it on the main thread. From finished_ a picture goes either
 * into the texture cache through adopt() or straight to the caller of take(). mutex_ guards these
 * three stores, and changed_ signals both ways: to workers about jobs, a stop or the end of a
 * hold, and to take() and finishAll() about a finished decode.
 */
#include "engine/assets/Preloader.h"

#include <algorithm>
#include <chrono>

namespace eng {

Preloader::Preloader(Plan plan, int workers) : plan_(std::move(plan)) {
  if constexpr (kHasThreads) {
    for (int i = 0; i < workers; ++i) workers_.emplace_back([this] { work(); });
  }
  Assets::setPreloader(this);
}

Preloader::~Preloader() {
  // Unhooked first, so that Assets no longer points at this object while it is being taken down.
  Assets::setPreloader(nullptr);
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    queue_.clear();
  }
  changed_.notify_all();
  // A worker in the middle of a decode finishes that picture before it sees stopping_, so the join
  // can last that long.
  for (std::thread& t : workers_) t.join();
}

void Preloader::sceneStarted(const Scene& scene) {
  if (!plan_) return;
  std::vector<std::shared_ptr<Texture>> own;
  // Gathered before want() empties wanted_ and ready_. Held by own and then kept_, these textures
  // still have an owner when releaseUnused() runs.
  for (const std::string& path : wanted_) {
    if (auto tex = Assets::cached(path)) own.push_back(std::move(tex));
  }
  want(plan_(scene));
  kept_ = std::move(own);
  Assets::releaseUnused();
}

void Preloader::holdUntilFirstPicture() {
  std::lock_guard lock(mutex_);
  held_ = true;
}

void Preloader::firstPictureShown() {
  {
    std::lock_guard lock(mutex_);
    if (!held_) return;
    held_ = false;
  }
  changed_.notify_all();
}

void Preloader::want(const std::vector<std::string>& relativePaths) {
  wanted_.clear();
  ready_.clear();
  {
    std::lock_guard lock(mutex_);
    queue_.clear();
  }
  alsoWant(relativePaths);
}

void Preloader::alsoWant(const std::vector<std::string>& relativePaths) {
  {
    std::lock_guard lock(mutex_);
    for (const std::string& path : relativePaths) {
      if (std::find(wanted_.begin(), wanted_.end(), path) != wanted_.end()) continue;
      wanted_.push_back(path);
      // A path being decoded or waiting in finished_ is not queued again; once adopted, it reaches
      // ready_ because it is now in wanted_.
      if (auto tex = Assets::cached(path)) {
        ready_.push_back(std::move(tex));
      } else if (inFlight_.count(path) == 0 &&
                 std::none_of(finished_.begin(), finished_.end(),
                              [&](const Done& d) { return d.job.relative == path; })) {
        queue_.push_back({path, Assets::root(), Assets::density(), Assets::language()});
      }
    }
  }
  changed_.notify_all();
}

void Preloader::work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stopping_ || (!held_ && !queue_.empty()); });
    if (stopping_) return;
    Job job = std::move(queue_.front());
    queue_.pop_front();
    inFlight_.insert(job.relative);
    // Decoding runs unlocked so the main thread can go on queueing and adopting; inFlight_ marks
    // the path meanwhile.
    lock.unlock();
    std::optional<DecodedPicture> picture =
        decodePicture(job.root, job.relative, job.density, job.language);
    lock.lock();
    // Both steps share one lock, so take() cannot find the path missing from both stores. The
    // erase comes first because the push moves job away.
    inFlight_.erase(job.relative);
    finished_.push_back({std::move(job), std::move(picture)});
    changed_.notify_all();
  }
}

void Preloader::adopt(Done& done) {
  // A decode for another root, density or language (the picture set changed
  // meanwhile) or one that failed is not ours to cache.
  if (!done.picture || !done.job.isForCurrentSet()) return;
  auto tex = Assets::adopt(done.job.relative, std::move(*done.picture));
  if (!tex) return;
  if (std::find(wanted_.begin(), wanted_.end(), done.job.relative) != wanted_.end() &&
      std::find(ready_.begin(), ready_.end(), tex) == ready_.end()) {
    ready_.push_back(std::move(tex));
  }
}

void Preloader::adoptFinished() {
  if (workers_.empty()) {
    // No threads: decode here, a slice a frame, at least one picture.
    const auto start = std::chrono::steady_clock::now();
    // The time is checked after each decode: with pictures of 3 ms, the second ends at 6 ms, past
    // the 4 ms slice, and the loop stops.
    for (;;) {
      Job job;
      {
        std::lock_guard lock(mutex_);
        if (held_ || queue_.empty()) break;
        job = std::move(queue_.front());
        queue_.pop_front();
      }
      std::optional<DecodedPicture> picture =
          decodePicture(job.root, job.relative, job.density, job.language);
      {
        std::lock_guard lock(mutex_);
        finished_.push_back({std::move(job), std::move(picture)});
      }
      const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
      if (spent.count() >= kSliceSeconds) break;
    }
  }
  std::vector<Done> finished;
  {
    std::lock_guard lock(mutex_);
    // Swapped out so that adopting runs without the lock and holds up no worker.
    finished.swap(finished_);
  }
  for (Done& done : finished) adopt(done);
}

void Preloader::finishAll() {
  // A held queue never drains, so without this the waits below would not end.
  firstPictureShown();
  if (workers_.empty()) {
    for (;;) {
      {
        std::lock_guard lock(mutex_);
        if (queue_.empty()) break;
      }
      adoptFinished();
    }
  } else {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return queue_.empty() && inFlight_.empty(); });
  }
  adoptFinished();
}

std::optional<DecodedPicture> Preloader::take(const std::string& relative) {
  std::unique_lock lock(mutex_);
  const auto queued = std::find_if(queue_.begin(), queue_.end(),
                                   [&](const Job& j) { return j.relative == relative; });
  if (queued != queue_.end()) {
    // Left in the queue, the picture would be decoded again after the caller's own decode.
    queue_.erase(queued);
    return std::nullopt;
  }
  changed_.wait(lock, [&] { return inFlight_.count(relative) == 0; });
  const auto done = std::find_if(finished_.begin(), finished_.end(),
                                 [&](const Done& d) { return d.job.relative == relative; });
  if (done == finished_.end()) return std::nullopt;
  Done taken = std::move(*done);
  finished_.erase(done);
  lock.unlock();
  if (!taken.picture || !taken.job.isForCurrentSet()) return std::nullopt;
  return std::move(taken.picture);
}

bool Preloader::Job::isForCurrentSet() const {
  return root == Assets::root() && density == Assets::density() && language == Assets::language();
}

}  // namespace eng
