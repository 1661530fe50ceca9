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
#include <vector>

#include "bridge/RecordingHost.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/View.h"
#include "platform/headless/ReplayScript.h"
#include "platform/headless/ShotPainter.h"
#include "platform/headless/Trace.h"

namespace platform {
namespace {
using Kind = ReplayCommand::Kind;
constexpr double kFrame = 1.0 / 60.0;

// With demo ads the headless child closes each interstitial as soon as it
// shows, once per request, as the desktop host's card would be closed.
class HeadlessHost : public bridge::RecordingHost {
 public:
  explicit HeadlessHost(bool demoAds) : demoAds_(demoAds) {}
  bool callVoid(const bridge::HostMethod& m, const char* arg) override {
    const bool found = RecordingHost::callVoid(m, arg);
    if (found && demoAds_ && !forced_) {
      const std::string name = m.name;
      if (name == "requestNewInterstitial") {
        prepared_ = true;
        setInterstitialClosed(false);
      } else if (name == "showAdmobInterstitial" && prepared_) {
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

// Through the stream, not its buffer: a read error (a directory given as the
// script) then sets badbit instead of throwing past us.
bool readAll(std::istream& in, std::string& out) {
  char buf[4096];
  while (in.read(buf, sizeof buf) || in.gcount() > 0) {
    out.append(buf, static_cast<std::size_t>(in.gcount()));
  }
  return !in.bad();
}

// Whole frames until at least `seconds` have passed; the hair of tolerance
// keeps 1.5 s at 90 frames despite binary fractions.
long framesFor(double seconds) {
  const double n = std::ceil(seconds * 60 - 1e-6);
  if (!(n > 0)) return 0;
  constexpr double kMost = 1e12;  // far beyond any run, and safe to convert
  return static_cast<long>(n < kMost ? n : kMost);
}

// The process's resident memory, for `memory` lines (long runs must stay flat).
long residentKb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  if (!(statm >> pages >> resident)) return -1;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

bool isExpect(ReplayCommand::Kind k) {
  switch (k) {
    case Kind::ExpectScene:
    case Kind::ExpectVisible:
    case Kind::ExpectHidden:
    case Kind::ExpectSound:
    case Kind::ExpectHost:
    case Kind::ExpectLog:
      return true;
    default:
      return false;
  }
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
    std::vector<ReplayCommand> commands;
    if (script) {
      std::string text;
      if (!readAll(*script, text)) {
        std::cerr << "replay: cannot read the script\n";
        return 1;
      }
      auto parsed = parseReplay(text);
      if (auto* err = std::get_if<ReplayError>(&parsed)) {
        std::cerr << "replay:" << err->line << ": " << printable(err->message) << "\n";
        return 1;
      }
      commands = std::move(std::get<std::vector<ReplayCommand>>(parsed));
    }
    install();
    app_.initGLContextAttrs();
    if (!app_.applicationDidFinishLaunching()) {
      std::cerr << "replay: the game did not launch\n";
      return 1;
    }
    frame();  // t = 0 is after the first frame
    for (const ReplayCommand& c : commands) {
      if (stopped_) return finish(0);
      if (auto f = execute(c)) {
        if (isExpect(c.kind)) trace_.expect(f->line, false);
        std::cerr << "replay:" << f->line << ": " << printable(f->message) << "\n";
        return finish(1);
      }
      if (trace_.failed()) return finish(1);
    }
    frames(framesFor(opts_.seconds));
    return finish(0);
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
    sm.setView(std::make_unique<eng::View>("Brindlewick", eng::Size{960, 640}));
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
    });
    host_.onCall = [this](const bridge::HostCall& call) {
      ++hostCalls_[call.method];
      host_.clear();  // the count above is all an expect needs
      const std::string* arg = call.arg ? &*call.arg : nullptr;
      const bool result = call.result.value_or(false);
      trace_.host(call.method, arg, call.result ? &result : nullptr);
    };
    bridge::setHostChannel(&host_);
    if (opts_.oneButton)
      opts_.oneButton->sendTo([this](eng::TouchPhase p, eng::Vec2 at) { touch(p, at); });
  }

  void frame() {
    ++frame_;
    trace_.setClock(static_cast<double>(frame_ - 1) * kFrame, frame_);
    if (opts_.oneButton) opts_.oneButton->advance(kFrame);
    eng::SceneManager::instance().frame(kFrame);
    if (opts_.onFrame && !stopped_) stopped_ = !opts_.onFrame();
  }
  void frames(long n) {
    for (long i = 0; i < n && !stopped_; ++i) frame();
  }

  eng::Node* find(const std::string& name) {
    eng::Scene* s = eng::SceneManager::instance().getRunningScene();
    return s ? s->findByName(name) : nullptr;
  }
  static eng::Rect worldBox(const eng::Node& n) {
    const eng::Size cs = n.getContentSize();
    return n.nodeToWorldTransform().applyToRect({0, 0, cs.width, cs.height});
  }
  std::optional<eng::Vec2> resolve(const ReplayPoint& p, std::string& error) {
    if (p.name.empty()) return p.xy;
    if (eng::Node* n = find(p.name)) return worldBox(*n).center();
    error = "no node named " + p.name + " in the running scene";
    return std::nullopt;
  }
  static bool shown(const eng::Node* n) {
    for (; n; n = n->getParent()) {
      if (!n->isVisible()) return false;
    }
    return true;
  }

  void touch(eng::TouchPhase phase, eng::Vec2 design) {
    auto& sm = eng::SceneManager::instance();
    const eng::Size fs = sm.getView()->getFrameSize();
    const eng::Size vs = sm.getVisibleSize();
    const eng::Vec2 view{design.x * fs.width / vs.width,
                         fs.height - design.y * fs.height / vs.height};
    sm.eventDispatcher().queueTouch(phase, {0, view});
    finger_ = design;
    fingerDown_ = phase == eng::TouchPhase::Began || phase == eng::TouchPhase::Moved;
  }

  static std::size_t countOf(const std::map<std::string, std::size_t>& counts,
                             const std::string& what) {
    auto it = counts.find(what);
    return it == counts.end() ? 0 : it->second;
  }

  static std::optional<Failure> counted(const ReplayCommand& c, std::size_t n, const char* what) {
    const bool ok = c.count < 0 ? n > 0 : n == static_cast<std::size_t>(c.count);
    if (ok) return std::nullopt;
    std::ostringstream m;
    m << "expected " << what << " " << c.text << " ";
    if (c.count < 0) {
      m << "at least once";
    } else {
      m << c.count << " times";
    }
    m << " since the last mark, got " << n;
    return Failure{c.line, m.str()};
  }

  std::optional<Failure> execute(const ReplayCommand& c) {
    std::string error;
    auto fail = [&](std::string message) {
      return std::optional<Failure>(Failure{c.line, std::move(message)});
    };
    auto point = [&](const std::optional<ReplayPoint>& p) { return resolve(*p, error); };
    auto& sm = eng::SceneManager::instance();
    switch (c.kind) {
      case Kind::Wait:
        frames(framesFor(c.seconds));
        break;
      case Kind::Frames:
        frames(c.count);
        break;
      case Kind::Down: {
        if (fingerDown_) return fail("a finger is already down");
        auto p = point(c.from);
        if (!p) return fail(error);
        touch(eng::TouchPhase::Began, *p);
        break;
      }
      case Kind::Move: {
        if (!fingerDown_) return fail("move: no finger is down");
        auto p = point(c.from);
        if (!p) return fail(error);
        touch(eng::TouchPhase::Moved, *p);
        break;
      }
      case Kind::Up:
      case Kind::Cancel: {
        if (!fingerDown_) return fail("no finger is down");
        eng::Vec2 at = finger_;
        if (c.from) {
          auto p = point(c.from);
          if (!p) return fail(error);
          at = *p;
        }
        touch(c.kind == Kind::Up ? eng::TouchPhase::Ended : eng::TouchPhase::Cancelled, at);
        break;
      }
      case Kind::Tap: {
        if (fingerDown_) return fail("a finger is already down");
        auto p = point(c.from);
        if (!p) return fail(error);
        touch(eng::TouchPhase::Began, *p);
        frame();
        touch(eng::TouchPhase::Ended, *p);
        frame();
        break;
      }
      case Kind::Drag: {
        if (fingerDown_) return fail("a finger is already down");
        auto from = point(c.from);
        if (!from) return fail(error);
        auto to = point(c.to);
        if (!to) return fail(error);
        if (!c.carry.empty()) {
          eng::Node* carried = find(c.carry);
          if (!carried) return fail("no node named " + c.carry + " in the running scene");
          const eng::Vec2 offset = *from - worldBox(*carried).center();
          *to = *to + offset;
        }
        touch(eng::TouchPhase::Began, *from);
        frame();
        for (int i = 1; i <= c.count; ++i) {
          const float k = static_cast<float>(i) / static_cast<float>(c.count);
          touch(eng::TouchPhase::Moved, *from + (*to - *from) * k);
          frame();
        }
        if (!c.hold) {
          touch(eng::TouchPhase::Ended, *to);
          frame();
        }
        break;
      }
      case Kind::Rub: {
        if (!fingerDown_) return fail("rub: no finger is down");
        const eng::Vec2 base = finger_;
        for (int i = 0; i < c.count; ++i) {
          touch(eng::TouchPhase::Moved, i % 2 == 0 ? base + eng::Vec2{1, 0} : base);
          frame();
        }
        break;
      }
      case Kind::Key:
        if (opts_.oneButton && (c.count == ' ' || c.count == '\r')) opts_.oneButton->press();
        sm.eventDispatcher().queueKeyRelease(c.count);
        frame();
        break;
      case Kind::Background:
        app_.applicationDidEnterBackground();
        break;
      case Kind::Foreground:
        app_.applicationWillEnterForeground();
        break;
      case Kind::HostInterstitial:
        host_.force(c.flag);
        break;
      case Kind::HostMissing:
        if (c.flag) {
          host_.setAllMissing();
        } else {
          host_.setMissing(c.text);
        }
        break;
      case Kind::Shot: {
        namespace fs = std::filesystem;
        const fs::path out =
            opts_.shotsDir.empty() ? fs::path(c.text) : fs::path(opts_.shotsDir) / c.text;
        std::error_code ec;
        if (out.has_parent_path()) fs::create_directories(out.parent_path(), ec);
        try {
          if (!painter_) painter_ = makeShotPainter(960, 640);
          const eng::Image picture = painter_->paint(sm.drawList(), sm.getVisibleSize());
          if (!eng::writePngFile(out.string(), picture))
            return fail("cannot write " + out.string());
        } catch (const std::exception& e) {
          return fail(std::string("cannot render a screenshot: ") + e.what());
        }
        break;
      }
      case Kind::Dump: {
        eng::Node* n = find(c.text);
        if (!n) return fail("no node named " + c.text + " in the running scene");
        trace_.node(*n);
        break;
      }
      case Kind::Mark:
        sounds_.clear();
        hostCalls_.clear();
        logs_.clear();
        break;
      case Kind::Memory:
        trace_.memory(residentKb());
        break;
      case Kind::ExpectScene: {
        eng::Scene* s = sm.getRunningScene();
        const std::string running = s ? s->getName() : "(none)";
        if (running != c.text) return fail("expected scene " + c.text + ", running " + running);
        trace_.expect(c.line, true);
        break;
      }
      case Kind::ExpectVisible:
      case Kind::ExpectHidden: {
        eng::Node* n = find(c.text);
        if (!n) return fail("no node named " + c.text + " in the running scene");
        const bool want = c.kind == Kind::ExpectVisible;
        if (shown(n) != want) return fail(c.text + (want ? " is hidden" : " is visible"));
        trace_.expect(c.line, true);
        break;
      }
      case Kind::ExpectSound:
        if (auto f = counted(c, countOf(sounds_, c.text), "sound")) return f;
        trace_.expect(c.line, true);
        break;
      case Kind::ExpectHost:
        if (auto f = counted(c, countOf(hostCalls_, c.text), "host call")) return f;
        trace_.expect(c.line, true);
        break;
      case Kind::ExpectLog: {
        bool seen = false;
        for (auto it = logs_.begin(); it != logs_.end() && !seen; ++it)
          seen = it->find(c.text) != std::string::npos;
        if (!seen) return fail("expected a log line with \"" + c.text + "\" since the last mark");
        trace_.expect(c.line, true);
        break;
      }
    }
    return std::nullopt;
  }

  const HeadlessOptions& opts_;
  eng::Application& app_;
  Trace trace_;
  HeadlessHost host_;
  std::unique_ptr<ShotPainter> painter_;
  // Since the last mark, what the expects look at: counts by name and the
  // distinct log lines, so a long run's record stays as small as its variety.
  std::map<std::string, std::size_t> sounds_, hostCalls_;
  std::set<std::string> logs_;
  std::uint64_t frame_ = 0;
  bool stopped_ = false;  // the watcher has closed the window
  eng::Vec2 finger_;
  bool fingerDown_ = false;
};
}  // namespace

int runHeadless(const HeadlessOptions& options, eng::Application& app, std::istream* script) {
  Runner runner(options, app);
  return runner.run(script);
}

}  // namespace platform
