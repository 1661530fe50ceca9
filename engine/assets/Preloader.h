#pragma once
// Decodes pictures before a scene asks for them, so a scene change costs no
// decoding on the frame that shows it. Where there are threads, worker threads
// decode; where there are none (the browser without pthreads) the main thread
// decodes a slice a frame. The game stays single-threaded: a worker only fills
// this object's own store, and the main thread takes finished pictures into
// the texture cache in adoptFinished(), once a frame. A picture that does not
// decode is left to Assets::texture, which gives its placeholder and its log
// line at the moment a scene asks for it, as without preloading.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/render/Texture.h"

namespace eng {

class Scene;

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kHasThreads = false;
#else
inline constexpr bool kHasThreads = true;
#endif

class Preloader {
 public:
  // The pictures to have ready while the scene runs: those of the scenes
  // that may follow it.
  using Plan = std::function<std::vector<std::string>(const Scene& scene)>;

  // workers 0: decode on the main thread, a slice a frame.
  explicit Preloader(Plan plan, int workers = kHasThreads ? 2 : 0);
  ~Preloader();
  Preloader(const Preloader&) = delete;
  Preloader& operator=(const Preloader&) = delete;

  // Replaces what is wanted, in this order; pictures already cached are
  // skipped, queued ones no longer wanted are dropped.
  void want(const std::vector<std::string>& relativePaths);
  // Adds pictures to what is wanted, after the plan's (a window about to
  // open); the next scene start replaces them with its plan as ever.
  void alsoWant(const std::vector<std::string>& relativePaths);
  // want(plan(scene)), keeping what was wanted before (the pictures this
  // scene was expected to draw); then the texture cache lets go of every
  // other picture that nothing holds, so each picture has one copy, and only
  // while a scene near the running one may draw it.
  void sceneStarted(const Scene& scene);

  // Until firstPictureShown(), nothing is decoded ahead (a scene's own ask
  // still decodes): at the launch the first picture waits for nothing it
  // does not show. A run with no screen to keep on time (headless) never
  // says it, and so never decodes ahead.
  void holdUntilFirstPicture();
  void firstPictureShown();

  // Main thread, once a frame: finished pictures go into the texture cache
  // (without workers, pictures are first decoded for up to kSliceSeconds).
  void adoptFinished();
  // Main thread: waits for every wanted picture and adopts it (tests, tools);
  // a hold ends here.
  void finishAll();

  // The wanted pictures adopted so far, for the renderer to upload ahead.
  const std::vector<std::shared_ptr<Texture>>& ready() const { return ready_; }

  // For Assets::texture on a cache miss: a decode of this picture that is
  // finished, or in flight (then waits for it). Nothing when it is only
  // queued (it is dropped from the queue: the caller decodes it now) or failed.
  std::optional<DecodedPicture> take(const std::string& relative);

  static constexpr double kSliceSeconds = 0.004;

 private:
  struct Job {
    std::string relative;
    std::string root;  // captured on the main thread: a worker reads no global
    int density = 1;
    std::string language;
    bool isForCurrentSet() const;  // main thread: compares with Assets' globals
  };
  struct Done {
    Job job;
    std::optional<DecodedPicture> picture;
  };

  void work();
  void adoptLocked(std::vector<Done>& finished);
  void adopt(Done& done);

  Plan plan_;
  std::vector<std::thread> workers_;
  std::mutex mutex_;
  std::condition_variable changed_;
  // Guarded by mutex_:
  std::deque<Job> queue_;
  std::unordered_set<std::string> inFlight_;
  std::vector<Done> finished_;
  bool stopping_ = false;
  bool held_ = false;
  // Main thread only:
  std::vector<std::string> wanted_;
  std::vector<std::shared_ptr<Texture>> ready_;
  // The running scene's own pictures, as wanted before it started.
  std::vector<std::shared_ptr<Texture>> kept_;
};

}  // namespace eng
