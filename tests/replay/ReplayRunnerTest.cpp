// The runner against a probe scene that writes down every touch and key with
// the frame it arrived in, so where and when each input command lands can be
// checked exactly. Nodes sit at known places, nested, scaled and hidden.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/core/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "platform/headless/HeadlessRunner.h"
#include "tests/replay/TraceReader.h"

namespace {
using eng::TouchPhase;
using replaytest::only;
using replaytest::readTrace;
using replaytest::TraceEvent;

// Test names show the script on one line.
std::string oneLine(const std::string& script) {
  std::string out;
  // Each newline becomes " | " and the separators left at the end are trimmed, so "tap 1 1\nup\n"
  // reads "tap 1 1 | up".
  for (char c : script) out += c == '\n' ? std::string(" | ") : std::string(1, c);
  while (out.ends_with(" | ")) out.resize(out.size() - 3);
  return out;
}

// One touch or key as the probe received it. A key leaves x and y at 0 and a touch leaves code at
// 0, so an expected entry must do the same to compare equal.
struct Input {
  char what;  // B(egan) M(oved) E(nded) C(ancelled), K(ey)
  float x = 0, y = 0;
  int code = 0;
  long frame = 0;  // game frames run before it arrived

  // Compares field by field, floats exactly, so the expected points must be the very values that
  // arrive and not merely near ones.
  bool operator==(const Input&) const = default;
};

// GoogleTest prints the elements of a mismatched vector through this, so a failure reads like
// "B(10, 20) @1" instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Input& i) {
  if (i.what == 'K') return os << "key " << i.code << " @" << i.frame;
  return os << i.what << "(" << i.x << ", " << i.y << ") @" << i.frame;
}

Input touchAt(char what, float x, float y, long frame) {
  return Input{what, x, y, 0, frame};
}

// What the probe saw; it outlives the scene, which the runner drops at its end.
struct Probe {
  // In order of arrival. The tests compare the whole list, so an extra or missing input fails them
  // as surely as a misplaced one.
  std::vector<Input> inputs;
  long frames = 0;  // frames the game ran (ticks of an every-frame callback)
};

class ProbeLayer : public eng::Layer {
 public:
  explicit ProbeLayer(Probe& probe)
      : eng::Layer(eng::SceneManager::instance().context()), probe_(probe) {}

  bool init() override {
    registerTouchHandlers(true);
    setKeypadEnabled(true);
    // The tick is what moves the frame stamp on: input handled before a frame's tick carries the
    // number of frames already run, so what lands ahead of the second frame carries 1.
    schedule([this](float) { ++probe_.frames; }, 0);

    // Centred on (100, 100), so its box runs from 80 to 120 on both axes.
    piece_ = addNode(this, "piece", {100, 100}, {40, 40}, {0.5f, 0.5f});
    eng::Node* holder = addNode(this, "holder", {200, 100}, {100, 100}, {0, 0});
    // Doubles the offsets and sizes of the children: deep has its lower left corner at (200 + 2 ×
    // 5, 100 + 2 × 5) = (210, 110) and measures 20 × 40 in the scene.
    holder->setScale(2);
    addNode(holder, "deep", {5, 5}, {10, 20}, {0, 0});
    addNode(holder, "twin", {40, 40}, {10, 10}, {0, 0});
    // Shares its name with the node inside the holder, but is added later and sits higher in the
    // tree, so a lookup of "twin" shows which order the search takes.
    addNode(this, "twin", {700, 500}, {10, 10}, {0.5f, 0.5f});
    eng::Node* ghost = addNode(this, "ghost", {600, 300}, {50, 50}, {0.5f, 0.5f});
    // Hides the parent alone. insideGhost keeps its own setting, which is how a test can tell a
    // check of the ancestors from a check of the node by itself.
    ghost->setVisible(false);
    addNode(ghost, "insideGhost", {0, 0}, {10, 10}, {0, 0});
    return true;
  }

  // The piece follows the finger that began on it.
  bool onTouchBegan(const eng::Touch& t) override {
    const eng::Vec2 p = record('B', t);
    // The box is in the coordinates of the piece's parent, this layer, and p is a scene point. The
    // two can be compared directly because the layer is left unmoved and unscaled.
    carrying_ = piece_->getBoundingBox().containsPoint(p);
    last_ = p;
    // Returned for touches off the piece too, since the tests expect the moves and ends of those
    // to be recorded as well.
    return true;
  }
  void onTouchMoved(const eng::Touch& t) override {
    const eng::Vec2 p = record('M', t);
    // Adds the finger's step instead of jumping to the finger, so the grab offset is kept: grabbed
    // at (110, 105) and led to (310, 205), the piece goes from (100, 100) to (300, 200).
    if (carrying_) piece_->setPosition(piece_->getPosition() + (p - last_));
    last_ = p;
  }
  // A lift records its point but does not shift the piece, even if the script lifts the finger
  // somewhere else.
  void onTouchEnded(const eng::Touch& t) override {
    record('E', t);
    carrying_ = false;
  }
  void onTouchCancelled(const eng::Touch& t) override {
    record('C', t);
    carrying_ = false;
  }
  void onKeyReleased(eng::KeyCode code) override {
    probe_.inputs.push_back(Input{'K', 0, 0, code, probe_.frames});
    // The log tests look for this text, so its wording and spacing must stay in step with their
    // scripts.
    eng::log("probe key %d", code);
  }

 private:
  static eng::Node* addNode(eng::Node* parent, const char* name, eng::Vec2 at, eng::Size size,
                            eng::Vec2 anchor) {
    auto n = eng::Node::create();
    n->setPosition(at);
    n->setContentSize(size);
    n->setAnchorPoint(anchor);
    return parent->addChild(std::move(n), 0, name);
  }
  eng::Vec2 record(char what, const eng::Touch& t) {
    const eng::Vec2 p = t.location;
    probe_.inputs.push_back(touchAt(what, p.x, p.y, probe_.frames));
    return p;
  }

  Probe& probe_;
  // Set by init() and owned by the node tree; onTouchBegan reads it unchecked, so init() must have
  // run before any touch arrives.
  eng::Node* piece_ = nullptr;
  eng::Vec2 last_;
  bool carrying_ = false;
};

class ProbeApp : public eng::Application {
 public:
  explicit ProbeApp(Probe& probe) : probe_(probe) {}
  bool applicationDidFinishLaunching() override {
    auto& sm = eng::SceneManager::instance();
    sm.getView()->setDesignResolutionSize(960, 640, eng::ResolutionPolicy::ExactFit);
    auto scene = eng::Scene::create(eng::SceneManager::instance().context());
    scene->setName("ProbeScene");
    auto layer = std::make_unique<ProbeLayer>(probe_);
    layer->init();
    scene->addChild(std::move(layer), 0, "probe");
    sm.runWithScene(std::move(scene));
    return true;
  }
  void applicationDidEnterBackground() override { eng::SceneManager::instance().stopAnimation(); }
  void applicationWillEnterForeground() override { eng::SceneManager::instance().startAnimation(); }

 private:
  Probe& probe_;
};

struct Outcome {
  // Neither 0 nor 1, the two results the tests expect, so an outcome that was never filled in
  // cannot pass for a run.
  int code = -1;
  std::string err;
  std::vector<TraceEvent> trace;
};

// A script as a pipe gives it: read once, front to back, never rewound.
class PipeBuffer : public std::stringbuf {
 public:
  explicit PipeBuffer(const std::string& s) : std::stringbuf(s, std::ios::in) {}

 protected:
  pos_type seekoff(off_type, std::ios::seekdir, std::ios::openmode) override {
    return pos_type(off_type(-1));
  }
  pos_type seekpos(pos_type, std::ios::openmode) override { return pos_type(off_type(-1)); }
};

enum class Source { File, Pipe };

class RunnerTest : public testing::Test {
 protected:
  Outcome play(const std::string& script, Source source = Source::File) {
    namespace fs = std::filesystem;
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& ch : name) {
      if (ch == '/') ch = '_';
    }
    const fs::path trace = fs::path(testing::TempDir()) / (name + ".jsonl");
    platform::HeadlessOptions options;
    options.tracePath = trace.string();

    Outcome out;
    std::ostringstream err;
    std::streambuf* old = std::cerr.rdbuf(err.rdbuf());
    {
      ProbeApp app(probe);
      std::istringstream file(script);
      PipeBuffer pipeBuffer(script);
      std::istream pipe(&pipeBuffer);
      out.code = platform::runHeadless(options, app, source == Source::File ? &file : &pipe);
    }
    std::cerr.rdbuf(old);
    out.err = err.str();
    out.trace = readTrace(trace.string());
    return out;
  }

  // Plays a script that must run to its end.
  void playClean(const std::string& script, Source source = Source::File) {
    const Outcome o = play(script, source);
    ASSERT_EQ(o.code, 0) << o.err;
    ASSERT_EQ(o.err, "");
  }

  Probe probe;
};

// A file is read through before it plays; a pipe, which cannot be read twice,
// plays its lines as they come and fails at the first bad one.
TEST_F(RunnerTest, AScriptFromAPipePlaysUpToItsFirstBadLineAndAFileNotAtAll) {
  const std::string script = "tap 1 2\nhop\ntap 3 4\n";
  const Outcome file = play(script, Source::File);
  EXPECT_EQ(file.code, 1);
  EXPECT_EQ(file.err, "replay:2: unknown command: hop\n");
  EXPECT_TRUE(probe.inputs.empty());

  probe = Probe{};
  const Outcome pipe = play(script, Source::Pipe);
  EXPECT_EQ(pipe.code, 1);
  EXPECT_EQ(pipe.err, "replay:2: unknown command: hop\n");
  const std::vector<Input> tapped{touchAt('B', 1, 2, 1), touchAt('E', 1, 2, 2)};
  EXPECT_EQ(probe.inputs, tapped);

  probe = Probe{};
  playClean("tap 5 6\n", Source::Pipe);
  EXPECT_EQ(probe.inputs.size(), 2u);
}

TEST_F(RunnerTest, InputLinesTakeNoTimeAndArriveBeforeTheNextFrame) {
  playClean(
      "down 100 200\n"
      "move 150 250\n"
      "frames 1\n"
      "up\n"
      "frames 1\n");
  // The first frame ran before the script.
  const std::vector<Input> want{touchAt('B', 100, 200, 1), touchAt('M', 150, 250, 1),
                                touchAt('E', 150, 250, 2)};
  EXPECT_EQ(probe.inputs, want);
  // One frame before the script and one for each "frames 1" line; down, move and up add none.
  EXPECT_EQ(probe.frames, 3);
}

TEST_F(RunnerTest, UpAndCancelGoWhereWrittenOrWhereTheFingerIs) {
  // Covers both forms of each ending. The last bare up must use (2, 3), where the move left the
  // finger, and not (1, 1), where it went down. Nothing before the final line takes a frame, so
  // all stamps are 1.
  playClean(
      "down 10 20\n"
      "up 30 40\n"
      "down 50 60\n"
      "cancel\n"
      "down 70 80\n"
      "move 75 85\n"
      "cancel 90 95\n"
      "down 1 1\n"
      "move 2 3\n"
      "up\n"
      "frames 1\n");
  const std::vector<Input> want{touchAt('B', 10, 20, 1), touchAt('E', 30, 40, 1),
                                touchAt('B', 50, 60, 1), touchAt('C', 50, 60, 1),
                                touchAt('B', 70, 80, 1), touchAt('M', 75, 85, 1),
                                touchAt('C', 90, 95, 1), touchAt('B', 1, 1, 1),
                                touchAt('M', 2, 3, 1),   touchAt('E', 2, 3, 1)};
  EXPECT_EQ(probe.inputs, want);
}

// The script's points are the game's: the runner hands them on as written,
// so a finger near the bottom edge lands where the line says, to the last bit,
// not where a trip through the view's pixels and back would round it.
TEST_F(RunnerTest, APointArrivesExactlyAsWritten) {
  playClean(
      "down 0.1 0.1\n"
      "move 959.9 3.3\n"
      "up 480.7 319.9\n"
      "frames 1\n");
  const std::vector<Input> want{touchAt('B', 0.1f, 0.1f, 1), touchAt('M', 959.9f, 3.3f, 1),
                                touchAt('E', 480.7f, 319.9f, 1)};
  EXPECT_EQ(probe.inputs, want);
}

TEST_F(RunnerTest, TapIsDownAFrameUpAFrame) {
  playClean("tap 300 400\ntap 5 6\n");
  const std::vector<Input> want{touchAt('B', 300, 400, 1), touchAt('E', 300, 400, 2),
                                touchAt('B', 5, 6, 3), touchAt('E', 5, 6, 4)};
  EXPECT_EQ(probe.inputs, want);
  // The frame before the script plus two for each tap: 1 + 2 × 2.
  EXPECT_EQ(probe.frames, 5);
}

struct DragCase {
  const char* script;
  std::vector<Input> inputs;
  // Total at the end of the run. An unheld drag of n moves gives 1 before the script, 1 after the
  // down, n after the moves and 1 after the up: 7 for four moves.
  long frames;
};

void PrintTo(const DragCase& d, std::ostream* os) {
  *os << oneLine(d.script);
}

// RunnerTest already brings in testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second copy.
class EachDrag : public RunnerTest, public testing::WithParamInterface<DragCase> {};

TEST_P(EachDrag, MovesEvenlyAlongTheLineWithAFrameAfterEach) {
  playClean(GetParam().script);
  EXPECT_EQ(probe.inputs, GetParam().inputs);
  EXPECT_EQ(probe.frames, GetParam().frames);
}

std::vector<Input> tenMoves() {
  std::vector<Input> v{touchAt('B', 10, 10, 1)};
  for (int i = 1; i <= 10; ++i) {
    // The line is 100 long, so each of the ten moves goes 10 further: 20 at frame 2, up to 110 at
    // frame 11. The up follows a frame later at 12.
    v.push_back(touchAt('M', 10 + 10.0f * static_cast<float>(i), 10, 1 + i));
  }
  v.push_back(touchAt('E', 110, 10, 12));
  return v;
}

// Move i of n lies at start + (end - start) × i / n, so the last one is exactly on the end point.
// In the held case no up is sent and no frame spent on it: the third move comes at 4, its frame
// makes 5, two more make 7, where the script's own up lands.
INSTANTIATE_TEST_SUITE_P(
    Format, EachDrag,
    testing::Values(
        DragCase{"drag 0 0 100 50 4",
                 {touchAt('B', 0, 0, 1), touchAt('M', 25, 12.5f, 2), touchAt('M', 50, 25, 3),
                  touchAt('M', 75, 37.5f, 4), touchAt('M', 100, 50, 5), touchAt('E', 100, 50, 6)},
                 7},
        // Ten moves when no count is given.
        DragCase{"drag 10 10 110 10", tenMoves(), 13},
        // Held: the finger stays down until the script lifts it.
        DragCase{"drag 0 0 30 60 3 hold\nframes 2\nup\nframes 1",
                 {touchAt('B', 0, 0, 1), touchAt('M', 10, 20, 2), touchAt('M', 20, 40, 3),
                  touchAt('M', 30, 60, 4), touchAt('E', 30, 60, 7)},
                 8},
        // Named ends are box centres.
        DragCase{"drag @piece @deep 2",
                 {touchAt('B', 100, 100, 1), touchAt('M', 160, 115, 2), touchAt('M', 220, 130, 3),
                  touchAt('E', 220, 130, 4)},
                 5}));

TEST_F(RunnerTest, CarryLandsTheNodesCentreOnTheEndPoint) {
  // Grabbed 10 right of and 5 above its centre: the finger ends that much past
  // the end point, and the piece's centre on it.
  const Outcome o = play(
      "drag 110 105 300 200 4 carry @piece\n"
      "dump @piece\n"
      "tap @piece\n");
  ASSERT_EQ(o.code, 0) << o.err;
  const std::vector<Input> want{touchAt('B', 110, 105, 1), touchAt('M', 160, 130, 2),
                                touchAt('M', 210, 155, 3), touchAt('M', 260, 180, 4),
                                touchAt('M', 310, 205, 5), touchAt('E', 310, 205, 6),
                                // Looked up when the line runs: where the piece is now.
                                touchAt('B', 300, 200, 7), touchAt('E', 300, 200, 8)};
  EXPECT_EQ(probe.inputs, want);
  const auto nodes = only(o.trace, "node");
  ASSERT_EQ(nodes.size(), 1u);
  // The dump gives the lower left corner and the size: a centre of (300, 200) less half of 40 is
  // (280, 180).
  EXPECT_EQ(nodes[0].numbers("box"), (std::vector<double>{280, 180, 40, 40}));
}

TEST_F(RunnerTest, CarryHeldLeavesTheFingerAtTheShiftedEnd) {
  playClean("drag 90 90 500 400 1 carry @piece hold\nup\nframes 1\n");
  // Grabbed 10 left of and 10 below the centre, the finger stops at (490, 390) instead of (500,
  // 400), and the bare up must use that shifted point.
  const std::vector<Input> want{touchAt('B', 90, 90, 1), touchAt('M', 490, 390, 2),
                                touchAt('E', 490, 390, 3)};
  EXPECT_EQ(probe.inputs, want);
}

TEST_F(RunnerTest, RubGoesOneUnitRightAndBackAtTheFinger) {
  playClean("down 50 60\nrub 3\nup\nframes 1\ndown 5 5\nrub\nup\nframes 1\n");
  // The moves alternate between one unit right and the starting point, each followed by a frame,
  // so an odd count leaves the finger at 51 and the up lands there. The first move shares the
  // down's frame because down takes none.
  std::vector<Input> want{touchAt('B', 50, 60, 1), touchAt('M', 51, 60, 1), touchAt('M', 50, 60, 2),
                          touchAt('M', 51, 60, 3), touchAt('E', 51, 60, 4)};
  want.push_back(touchAt('B', 5, 5, 5));
  // Without a count there are ten moves. Even i is the step right to 6 and odd i the step back to
  // 5, so the tenth ends where the finger went down.
  for (int i = 0; i < 10; ++i) want.push_back(touchAt('M', i % 2 ? 5.0f : 6.0f, 5, 5 + i));
  want.push_back(touchAt('E', 5, 5, 15));
  EXPECT_EQ(probe.inputs, want);
  EXPECT_EQ(probe.frames, 16);
}

TEST_F(RunnerTest, KeysAreReleasesWithAFrameAfterEach) {
  // The name back arrives as code 6, and 0 is a valid code too. The expected log line is not the
  // newest one, as key 0 is logged after it.
  const Outcome o = play("key back\nkey 40\nkey 0\nexpect log probe key 40\n");
  ASSERT_EQ(o.code, 0) << o.err;
  const std::vector<Input> want{Input{'K', 0, 0, 6, 1}, Input{'K', 0, 0, 40, 2},
                                Input{'K', 0, 0, 0, 3}};
  EXPECT_EQ(probe.inputs, want);
  EXPECT_EQ(probe.frames, 4);
}

TEST_F(RunnerTest, NamesAreBoxCentresInSceneCoordinatesFirstDepthFirst) {
  // deep: 10 × 20 at (5, 5) in a holder at (200, 100) scaled 2. The first twin
  // is inside the holder, before the one added after it.
  playClean("down @deep\nup\ndown @twin\nup\ndown @insideGhost\nup\nframes 1\n");
  // Centres worked out: deep is (200 + 2 × 10, 100 + 2 × 15), the inner twin (200 + 2 × 45, 100 +
  // 2 × 45). The ghost's corner is (575, 275), and insideGhost's centre is 5 further on both axes;
  // being hidden does not stop a node from being pointed at.
  const std::vector<Input> want{touchAt('B', 220, 130, 1), touchAt('E', 220, 130, 1),
                                touchAt('B', 290, 190, 1), touchAt('E', 290, 190, 1),
                                touchAt('B', 580, 280, 1), touchAt('E', 580, 280, 1)};
  EXPECT_EQ(probe.inputs, want);
}

TEST_F(RunnerTest, VisibleMeansItAndEveryAncestorShown) {
  const Outcome o = play(
      "expect visible @piece\n"
      "expect visible @deep\n"
      "expect hidden @ghost\n"
      "expect hidden @insideGhost\n");
  ASSERT_EQ(o.code, 0) << o.err;
  const auto expects = only(o.trace, "expect");
  ASSERT_EQ(expects.size(), 4u);
  for (std::size_t i = 0; i < expects.size(); ++i) {
    // Passed expects are traced as well, in script order and with their 1-based script line.
    EXPECT_EQ(expects[i].num("line"), static_cast<double>(i + 1));
    EXPECT_TRUE(expects[i].flag("ok"));
  }
}

TEST_F(RunnerTest, TimeAwayNeverReachesTheGame) {
  playClean(
      "frames 5\n"
      "background\n"
      "wait 2\n"
      "frames 30\n"
      "key 7\n"
      "foreground\n"
      "frames 1\n");
  // 1 + 5 frames before and 1 after coming back; the key's frame was away
  // too, so the key waits in the queue for the first frame back.
  EXPECT_EQ(probe.frames, 7);
  // Stamped 6, not 7: the key is delivered in the first frame back, ahead of that frame's tick.
  const std::vector<Input> want{Input{'K', 0, 0, 7, 6}};
  EXPECT_EQ(probe.inputs, want);
}

struct Failing {
  const char* script;
  // Counted from 1 over all lines of the script, comments and blank ones included.
  int line;
  const char* message;
  long frames;  // the game frames run before the failing line stopped the run
  bool isExpect;
};

void PrintTo(const Failing& f, std::ostream* os) {
  *os << oneLine(f.script);
}

class EachRunFailure : public RunnerTest, public testing::WithParamInterface<Failing> {};

// Every script gets more lines after the failing one; none of them may run.
TEST_P(EachRunFailure, StopsAtTheLineNamingIt) {
  const Failing& f = GetParam();
  // If the run went on, the extra frames would push the count far past the expected one and the
  // tap would show up in it too.
  const Outcome o = play(std::string(f.script) + "\nframes 100\ntap 1 1\n");
  EXPECT_EQ(o.code, 1);
  // The whole error output must be this single line, for example "replay:1: no finger is down".
  EXPECT_EQ(o.err, "replay:" + std::to_string(f.line) + ": " + f.message + "\n");
  EXPECT_EQ(probe.frames, f.frames);
  // Only a failed expect is an expect in the trace, and the run's last event.
  const auto expects = only(o.trace, "expect");
  if (f.isExpect) {
    ASSERT_FALSE(expects.empty());
    EXPECT_EQ(expects.back().num("line"), f.line);
    EXPECT_FALSE(expects.back().flag("ok"));
    // Compares the raw text of the last event, so anything traced after the failed expect is
    // caught.
    EXPECT_EQ(o.trace.back().raw, expects.back().raw);
  } else {
    for (const auto& e : expects) EXPECT_TRUE(e.flag("ok")) << e.raw;
  }
}

// The frame counts include the one before the script: a held drag of ten moves makes 1 + 1 + 10 =
// 12 before the next line fails. A tap with a finger already down fails before its own frames run.
// A mark drops the log lines before it from later expects, so a text that was logged can still be
// missing.
INSTANTIATE_TEST_SUITE_P(
    Format, EachRunFailure,
    testing::Values(
        Failing{"frames 2\nmove 1 1", 2, "move: no finger is down", 3, false},
        Failing{"up", 1, "no finger is down", 1, false},
        Failing{"tap 3 3\ncancel 3 4", 2, "no finger is down", 3, false},
        Failing{"rub", 1, "rub: no finger is down", 1, false},
        Failing{"down 1 1\ndown 2 2", 2, "a finger is already down", 1, false},
        Failing{"down 1 1\ntap 2 2", 2, "a finger is already down", 1, false},
        Failing{"drag 1 1 2 2 hold\ndrag 1 1 2 2", 2, "a finger is already down", 12, false},
        Failing{"down @nobody", 1, "no node named nobody in the running scene", 1, false},
        Failing{"down 1 1\nmove @nobody", 2, "no node named nobody in the running scene", 1, false},
        Failing{"down 1 1\nup @nobody", 2, "no node named nobody in the running scene", 1, false},
        Failing{"down 1 1\ncancel @nobody", 2, "no node named nobody in the running scene", 1,
                false},
        Failing{"# a comment\n\nframes 3\ntap @nobody", 4,
                "no node named nobody in the running scene", 4, false},
        Failing{"drag @nobody 1 1", 1, "no node named nobody in the running scene", 1, false},
        Failing{"drag 1 1 @nobody", 1, "no node named nobody in the running scene", 1, false},
        Failing{"drag 1 1 2 2 carry @nobody", 1, "no node named nobody in the running scene", 1,
                false},
        Failing{"dump @nobody", 1, "no node named nobody in the running scene", 1, false},
        Failing{"expect visible @nobody", 1, "no node named nobody in the running scene", 1, true},
        Failing{"expect hidden @nobody", 1, "no node named nobody in the running scene", 1, true},
        Failing{"frames 1\nexpect visible @insideGhost", 2, "insideGhost is hidden", 2, true},
        Failing{"expect hidden @deep", 1, "deep is visible", 1, true},
        Failing{"key 3\nexpect log probe key 4", 2,
                "expected a log line with \"probe key 4\" since the last mark", 2, true},
        Failing{"key 3\nmark\nexpect log probe key 3", 3,
                "expected a log line with \"probe key 3\" since the last mark", 2, true},
        // Spacing counts: the log line has one space between the words.
        Failing{"key 3\nexpect log probe  key 3", 2,
                "expected a log line with \"probe  key 3\" since the last mark", 2, true},
        Failing{"expect scene Elsewhere", 1, "expected scene Elsewhere, running ProbeScene", 1,
                true}));

}  // namespace
