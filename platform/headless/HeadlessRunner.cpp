/*
 * Plays the game on a virtual clock and judges it against a script. A Runner checks the script,
 * hooks itself into the audio, log, scene manager and host channel, launches the application, then
 * hands each command to the run overload for its type. Commands queue touches and keys, advance
 * frames, or compare what the hooks have counted since the last mark. Queued input waits for a
 * frame, so the order of touch and frame calls is what gives a script its timing. The hooks reach
 * into the Runner, so its destructor takes them back.
 */
#include "platform/headless/HeadlessRunner.h"

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string_view>
#include <variant>
#include <vector>

#include "bridge/HostMethods.h"
#include "bridge/RecordingHost.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/core/DesignSize.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/View.h"
#include "platform/headless/ReplayScript.h"
#include "platform/headless/ShotPainter.h"
#include "platform/headless/Trace.h"

namespace platform {
namespace {
constexpr double kFrame = 1.0 / 60.0;

// With demo ads the headless child closes each interstitial as soon as it
// shows, once per request, as the desktop host's card would be closed.
class HeadlessHost : public bridge::RecordingHost {
 public:
  explicit HeadlessHost(bool demoAds) : demoAds_(demoAds) {}
  bool callVoid(const bridge::HostMethod& m, const char* arg) override {
    const bool found = RecordingHost::callVoid(m, arg);
    // Only a call that the recording host answered with true moves the demo ad on, and once the
    // script has forced a state the demo stays out of it, so the two never overwrite each other.
    if (found && demoAds_ && !forced_) {
      const std::string_view name = m.name;
      if (name == bridge::kRequestNewInterstitial.name) {
        // A request arms one show and marks the ad as not closed. A show with no request before it
        // changes nothing, and a second show needs a new request.
        prepared_ = true;
        setInterstitialClosed(false);
      } else if (name == bridge::kShowAdmobInterstitial.name && prepared_) {
        prepared_ = false;
        setInterstitialClosed(true);
      }
    }
    return found;
  }
  void force(bool closed) {
    forced_ = true;
    setInterstitialClosed(closed);
  }

 private:
  bool demoAds_;
  bool forced_ = false;
  bool prepared_ = false;
};

struct Failure {
  int line;
  std::string message;
};

// Whole frames until at least `seconds` have passed; the hair of tolerance
// keeps 1.5 s at 90 frames despite binary fractions.
long framesFor(double seconds) {
  const double n = std::ceil(seconds * 60 - 1e-6);
  // Written as a negation so that a NaN ends here as well, with zero and negative times. Any other
  // time rounds up: 0.01 s is 0.6 of a frame and runs one.
  if (!(n > 0)) return 0;
  constexpr double kMost = 1e12;  // far beyond any run, and safe to convert
  return static_cast<long>(n < kMost ? n : kMost);
}

// The process's resident memory, for `memory` lines (long runs must stay flat).
long residentKb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  // -1 stands for a reading that could not be had, as on a system without /proc.
  if (!(statm >> pages >> resident)) return -1;
  // The file counts in pages; with 4096-byte pages, 100 resident pages come out as 400 KB.
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

class Runner {
 public:
  Runner(const HeadlessOptions& o, eng::Application& app)
      : opts_(o), app_(app), trace_(o.tracePath), host_(o.demoAds) {}

  int run(std::istream* script) {
    if (trace_.failed()) {
      std::cerr << "replay: cannot write the trace " << opts_.tracePath << ": " << trace_.error()
                << "\n";
      return 1;
    }
    if (script && !checkedWhole(*script)) return 1;
    // The hooks go in before the launch, so the first scene, its sounds and its host calls are
    // traced and counted too.
    install();
    app_.initGLContextAttrs();
    if (!app_.applicationDidFinishLaunching()) {
      std::cerr << "replay: the game did not launch\n";
      return 1;
    }
    frame();  // t = 0 is after the first frame
    if (script) {
      ReplayReader reader(*script);
      while (auto next = reader.next()) {
        // Tested before the line just read is looked at: a watcher who stops ends the run as a
        // success, even if that line is malformed.
        if (stopped_) return finish(0);
        if (auto* err = std::get_if<ReplayError>(&*next)) {
          say(*err);
          return finish(1);
        }
        if (auto f = execute(std::get<ReplayCommand>(*next))) {
          say({f->line, f->message});
          return finish(1);
        }
        if (trace_.failed()) return finish(1);
      }
    }
    // Runs nothing if the watcher has stopped the run, since frames checks for that itself.
    frames(framesFor(opts_.seconds));
    return finish(0);
  }

  static void say(const ReplayError& e) {
    std::cerr << "replay:" << e.line << ": " << printable(e.message) << "\n";
  }

  // A script that can be read twice (a file) is read through once before it
  // runs, so a malformed line fails the run before anything plays; one from a
  // pipe is checked line by line as it plays. Either way only a line is kept.
  static bool checkedWhole(std::istream& script) {
    const std::istream::pos_type start = script.tellg();
    if (start == std::istream::pos_type(-1)) return true;
    ReplayReader reader(script);
    while (auto next = reader.next()) {
      if (auto* err = std::get_if<ReplayError>(&*next)) {
        say(*err);
        return false;
      }
    }
    // Reading to the end leaves the stream's state flags set, and a seek does nothing while the
    // fail flag is on, so they are cleared first.
    script.clear();
    script.seekg(start);
    if (!script) {
      std::cerr << "replay: cannot read the script again\n";
      return false;
    }
    return true;
  }

  // A trace that could not be written (a full disk) fails the run, whatever the script said.
  int finish(int code) {
    if (!trace_.close()) {
      std::cerr << "replay: cannot write the trace " << opts_.tracePath << ": " << trace_.error()
                << "\n";
      return 1;
    }
    return code;
  }

  // The scene manager is reset first, with the audio, log sink and host channel still in place, so
  // a sound, log line or host call made on the way down still finds this runner's members alive.
  // Only then is each hook taken back.
  ~Runner() {
    auto& sm = eng::SceneManager::instance();
    sm.reset();
    sm.setAudio(nullptr);
    eng::setLogSink(nullptr);
    bridge::setHostChannel(nullptr);
    if (opts_.oneButton) opts_.oneButton->sendTo(nullptr);
  }

 private:
  void install() {
    auto& sm = eng::SceneManager::instance();
    sm.setView(std::make_unique<eng::View>("Brindlewick", eng::kDesignSize));
    auto audio = std::make_unique<eng::RecordingAudio>();
    audio->playOn = opts_.speakers;
    audio->onEffect = [this](const std::string& f) {
      ++sounds_[f];
      trace_.effect(f);
    };
    audio->onMusic = [this](const std::string& f, bool loop) {
      ++sounds_[f];
      trace_.music(f, loop);
    };
    sm.setAudio(std::move(audio));
    sm.onSceneChanged = [this](eng::Scene& s) { trace_.scene(s.getName()); };
    eng::setLogSink([this](std::string_view line) {
      logs_.emplace(line);
      trace_.log(line);
      if (opts_.alsoLog) opts_.alsoLog(line);
    });
    host_.onCall = [this](const bridge::HostCall& call) {
      ++hostCalls_[call.method];
      host_.clear();  // the count above is all an expect needs
      const std::string* arg = call.arg ? &*call.arg : nullptr;
      // A call without a result is passed on as a null pointer, which keeps it apart from a call
      // that answered false.
      const bool result = call.result.value_or(false);
      trace_.host(call.method, arg, call.result ? &result : nullptr);
    };
    bridge::setHostChannel(&host_);
    // Played touches take the same path as the script's own, so they move finger_ and fingerDown_
    // too. A tap written while a played step holds the finger therefore fails with "a finger is
    // already down".
    if (opts_.oneButton)
      opts_.oneButton->sendTo([this](eng::TouchPhase p, eng::Vec2 at) { touch(p, at); });
  }

  // The clock is set first so that whatever this frame traces carries its time: frame 1 is at 0 s,
  // frame 91 at 1.5 s. The step player advances before the scene manager's frame, so its touches
  // are queued in time for that same frame. The hint and the watcher come last, when the frame is
  // done.
  void frame() {
    ++frame_;
    trace_.setClock(static_cast<double>(frame_ - 1) * kFrame, frame_);
    if (opts_.oneButton) opts_.oneButton->advance(kFrame);
    eng::SceneManager::instance().frame(kFrame);
    traceHint();
    if (opts_.onFrame && !stopped_) stopped_ = !opts_.onFrame();
  }
  void traceHint() {
    if (!opts_.hint) return;
    const HintMark now = opts_.hint();
    // Compared with the last mark traced, not with the last frame's, so small changes that movedOn
    // lets pass can still add up to one that is traced.
    if (!movedOn(hint_, now)) return;
    hint_ = now;
    trace_.hint(now);
  }
  void frames(long n) {
    for (long i = 0; i < n && !stopped_; ++i) frame();
  }

  // Null both when no scene runs and when the scene has no such node. Commands look the node up
  // afresh, since a frame in between may have changed the scene.
  eng::Node* find(const std::string& name) {
    eng::Scene* s = eng::SceneManager::instance().getRunningScene();
    return s ? s->findByName(name) : nullptr;
  }

  // A node counts as shown only if it and its whole chain of parents are visible. Null would count
  // as shown, so callers check for it first.
  static bool shown(const eng::Node* n) {
    for (; n; n = n->getParent()) {
      if (!n->isVisible()) return false;
    }
    return true;
  }

  // The script's points are design units already, as the game takes them.
  void touch(eng::TouchPhase phase, eng::Vec2 design) {
    eng::SceneManager::instance().eventDispatcher().queueTouch(phase, {0, design});
    finger_ = design;
    // Ended and Cancelled both leave the finger up. The state changes when the touch is queued,
    // not when a frame delivers it, so the next command can already rely on it.
    fingerDown_ = phase == eng::TouchPhase::Began || phase == eng::TouchPhase::Moved;
  }

  static std::size_t countOf(const std::map<std::string, std::size_t>& counts,
                             const std::string& what) {
    auto it = counts.find(what);
    return it == counts.end() ? 0 : it->second;
  }

  // --- one runner a command; each answers a failure, or none.
  using Result = std::optional<Failure>;

  Result execute(const ReplayCommand& c) {
    // Set before the visit because fail and the expects take their line number from it.
    line_ = c.line;
    return std::visit([this](const auto& step) { return run(step); }, c.step);
  }
  Result fail(std::string message) const { return Failure{line_, std::move(message)}; }
  // An expect that held, or one that failed: both go into the trace.
  Result expectHeld() {
    trace_.expect(line_, true);
    return std::nullopt;
  }
  Result expectFailed(std::string message) {
    trace_.expect(line_, false);
    return fail(std::move(message));
  }
  static std::string noNode(const std::string& name) {
    return "no node named " + name + " in the running scene";
  }
  // Where a point of the script is now: a node's box centre, or as written.
  Result resolve(const ReplayPoint& p, eng::Vec2& out) {
    if (p.name.empty()) {
      out = p.xy;
    } else if (eng::Node* n = find(p.name)) {
      out = n->getWorldBoundingBox().center();
    } else {
      return fail(noNode(p.name));
    }
    return std::nullopt;
  }

  Result run(const replay::Wait& w) {
    frames(framesFor(w.seconds));
    return std::nullopt;
  }
  Result run(const replay::Frames& f) {
    frames(f.count);
    return std::nullopt;
  }
  Result run(const replay::Down& d) {
    if (fingerDown_) return fail("a finger is already down");
    eng::Vec2 p;
    if (auto f = resolve(d.at, p)) return f;
    // No frame runs here: the press waits for the next command that advances time, as do move, up
    // and cancel.
    touch(eng::TouchPhase::Began, p);
    return std::nullopt;
  }
  Result run(const replay::Move& m) {
    if (!fingerDown_) return fail("move: no finger is down");
    eng::Vec2 p;
    if (auto f = resolve(m.at, p)) return f;
    touch(eng::TouchPhase::Moved, p);
    return std::nullopt;
  }
  // up and cancel: where given, else where the finger is.
  Result lift(const std::optional<ReplayPoint>& at, eng::TouchPhase phase) {
    if (!fingerDown_) return fail("no finger is down");
    // finger_ is the last queued position, so a bare up lifts exactly where the last move went.
    eng::Vec2 where = finger_;
    if (at) {
      if (auto f = resolve(*at, where)) return f;
    }
    touch(phase, where);
    return std::nullopt;
  }
  Result run(const replay::Up& u) { return lift(u.at, eng::TouchPhase::Ended); }
  Result run(const replay::Cancel& c) { return lift(c.at, eng::TouchPhase::Cancelled); }
  Result run(const replay::Tap& t) {
    if (fingerDown_) return fail("a finger is already down");
    eng::Vec2 p;
    if (auto f = resolve(t.at, p)) return f;
    // Press and lift get a frame each, so the game sees them apart. The point is worked out once,
    // so the lift lands on it even if the node has moved in between.
    touch(eng::TouchPhase::Began, p);
    frame();
    touch(eng::TouchPhase::Ended, p);
    frame();
    return std::nullopt;
  }
  Result run(const replay::Drag& d) {
    if (fingerDown_) return fail("a finger is already down");
    eng::Vec2 from, to;
    if (auto f = resolve(d.from, from)) return f;
    if (auto f = resolve(d.to, to)) return f;
    if (!d.carry.empty()) {
      eng::Node* carried = find(d.carry);
      if (!carried) return fail(noNode(d.carry));
      // Shifts the end by the grip's offset from the carried node's centre, so that a node keeping
      // its place under the finger ends with its centre on the target. Gripped at (110, 105) with
      // the centre at (100, 100), a drag to (300, 200) ends the finger at (310, 205).
      to = to + (from - carried->getWorldBoundingBox().center());
    }
    touch(eng::TouchPhase::Began, from);
    frame();
    for (int i = 1; i <= d.moves; ++i) {
      // Counts from 1 so that the last move lands on the end itself: four moves go to 0.25, 0.5,
      // 0.75 and 1 of the way. With the press and the lift that drag takes six frames.
      const float k = static_cast<float>(i) / static_cast<float>(d.moves);
      touch(eng::TouchPhase::Moved, from + (to - from) * k);
      frame();
    }
    // With hold the finger stays down at the end of the drag, ready for a later rub, move or up.
    if (!d.hold) {
      touch(eng::TouchPhase::Ended, to);
      frame();
    }
    return std::nullopt;
  }
  Result run(const replay::Rub& r) {
    if (!fingerDown_) return fail("rub: no finger is down");
    // Copied before the loop because every touch overwrites finger_. Even steps go one unit right
    // and odd ones come back, so an odd number of moves leaves the finger one unit off.
    const eng::Vec2 base = finger_;
    for (int i = 0; i < r.moves; ++i) {
      touch(eng::TouchPhase::Moved, i % 2 == 0 ? base + eng::Vec2{1, 0} : base);
      frame();
    }
    return std::nullopt;
  }
  Result run(const replay::Key& k) {
    // The press comes before the frame, so a step it starts is advanced in that same frame. A
    // refused press is no failure, and the key release is queued either way.
    if (opts_.oneButton && (k.code == ' ' || k.code == '\r')) opts_.oneButton->press();
    eng::SceneManager::instance().eventDispatcher().queueKeyRelease(k.code);
    frame();
    return std::nullopt;
  }
  Result run(const replay::Background&) {
    app_.applicationDidEnterBackground();
    return std::nullopt;
  }
  Result run(const replay::Foreground&) {
    app_.applicationWillEnterForeground();
    return std::nullopt;
  }
  Result run(const replay::HostInterstitial& h) {
    // Holds for the rest of the run: from here on the demo ads no longer change the state.
    host_.force(h.closed);
    return std::nullopt;
  }
  Result run(const replay::HostMissing& h) {
    if (h.method.empty()) {
      host_.setAllMissing();
    } else {
      host_.setMissing(h.method);
    }
    return std::nullopt;
  }
  Result run(const replay::Shot& shot) {
    namespace fs = std::filesystem;
    // An absolute file name replaces the directory when the paths are joined, so such a shot
    // ignores shotsDir.
    const fs::path out =
        opts_.shotsDir.empty() ? fs::path(shot.file) : fs::path(opts_.shotsDir) / shot.file;
    std::error_code ec;
    // An error here is not reported by itself; if the directory is missing, writing the picture
    // fails below and names the path.
    if (out.has_parent_path()) fs::create_directories(out.parent_path(), ec);
    auto& sm = eng::SceneManager::instance();
    try {
      // Made at the first shot and kept for later ones, so a run without shots needs no painter.
      // It is made inside the try, so a painter that cannot be set up fails the command with its
      // line number.
      if (!painter_) {
        painter_ = makeShotPainter(static_cast<int>(eng::kDesignSize.width),
                                   static_cast<int>(eng::kDesignSize.height));
      }
      const eng::Image picture = painter_->paint(sm.drawList(), sm.getVisibleSize());
      if (!eng::writePngFile(out.string(), picture)) return fail("cannot write " + out.string());
    } catch (const std::exception& e) {
      return fail(std::string("cannot render a screenshot: ") + e.what());
    }
    return std::nullopt;
  }
  Result run(const replay::Dump& d) {
    eng::Node* n = find(d.node);
    if (!n) return fail(noNode(d.node));
    trace_.node(*n);
    return std::nullopt;
  }
  Result run(const replay::Mark&) {
    // Only what the expects look at starts over; the trace keeps all it has.
    sounds_.clear();
    hostCalls_.clear();
    logs_.clear();
    return std::nullopt;
  }
  Result run(const replay::Memory&) {
    trace_.memory(residentKb());
    return std::nullopt;
  }
  Result run(const replay::ExpectScene& e) {
    eng::Scene* s = eng::SceneManager::instance().getRunningScene();
    const std::string running = s ? s->getName() : "(none)";
    if (running != e.name) return expectFailed("expected scene " + e.name + ", running " + running);
    return expectHeld();
  }
  Result run(const replay::ExpectShown& e) {
    eng::Node* n = find(e.node);
    // Expecting a node to be hidden still needs the node to exist: a missing one fails either way.
    if (!n) return expectFailed(noNode(e.node));
    if (shown(n) != e.visible)
      return expectFailed(e.node + (e.visible ? " is hidden" : " is visible"));
    return expectHeld();
  }
  // Exactly `times` since the last mark, or at least once without it.
  Result expectCount(const char* what, const std::string& name, std::optional<int> times,
                     std::size_t n) {
    // A count of 0 is how a script says that something must not have happened; a count of 2 fails
    // at 3 as well as at 1.
    const bool ok = times ? n == static_cast<std::size_t>(*times) : n > 0;
    if (ok) return expectHeld();
    std::ostringstream m;
    m << "expected " << what << " " << name << " ";
    if (times) {
      m << *times << " times";
    } else {
      m << "at least once";
    }
    m << " since the last mark, got " << n;
    return expectFailed(m.str());
  }
  Result run(const replay::ExpectSound& e) {
    return expectCount("sound", e.file, e.times, countOf(sounds_, e.file));
  }
  Result run(const replay::ExpectHost& e) {
    return expectCount("host call", e.method, e.times, countOf(hostCalls_, e.method));
  }
  Result run(const replay::ExpectLog& e) {
    // Any line that contains the text will do. Equal lines are kept once, so this expect cannot
    // count them.
    for (const std::string& line : logs_) {
      if (line.find(e.text) != std::string::npos) return expectHeld();
    }
    return expectFailed("expected a log line with \"" + e.text + "\" since the last mark");
  }

  const HeadlessOptions& opts_;
  eng::Application& app_;
  Trace trace_;
  HintMark hint_;  // what the trace last said the hint shows
  HeadlessHost host_;
  std::unique_ptr<ShotPainter> painter_;
  // Since the last mark, what the expects look at: counts by name and the
  // distinct log lines, so a long run's record stays as small as its variety.
  std::map<std::string, std::size_t> sounds_, hostCalls_;
  std::set<std::string> logs_;
  std::uint64_t frame_ = 0;
  bool stopped_ = false;  // the watcher has closed the window
  // Where the last touch went, whether the script or the step player sent it.
  eng::Vec2 finger_;
  bool fingerDown_ = false;
  int line_ = 0;  // of the command that runs
};
}  // namespace

int runHeadless(const HeadlessOptions& options, eng::Application& app, std::istream* script) {
  // A local, so its destructor has taken the hooks out of the shared scene manager, log and host
  // channel by the time this returns.
  Runner runner(options, app);
  return runner.run(script);
}

}  // namespace platform
