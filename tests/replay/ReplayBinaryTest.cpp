// The real game, headless, on small scripts written to a fresh folder: the exit
// code, the one `replay:LINE: message` on stderr, the trace and the shots. The
// title and loading scenes are the game under test.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/assets/Image.h"
#include "tests/replay/GameBinary.h"
#include "tests/replay/TraceReader.h"

#ifndef BW_GAME_BINARY
#error "the binary tests need the game's path (BW_GAME_BINARY)"
#endif

namespace {
namespace fs = std::filesystem;
using replaytest::only;
using replaytest::quoted;
using replaytest::readTrace;
using replaytest::slurp;
using replaytest::TraceEvent;

// Test names show the script on one line.
std::string oneLine(const std::string& script) {
  std::string out;
  // A newline becomes a visible separator, so "a\nb\n" turns into "a | b | ", and the loop below
  // takes the last separator off to leave "a | b". It loops because a script may end in several
  // newlines; one made of nothing but newlines ends up empty.
  for (char c : script) out += c == '\n' ? std::string(" | ") : std::string(1, c);
  while (out.ends_with(" | ")) out.resize(out.size() - 3);
  return out;
}

// What one run left behind. launch fills code, err and replayLines; trace is filled by play alone,
// so after a bare launch it is empty whatever the game wrote.
struct Outcome {
  int code = -1;
  std::string err;
  std::vector<std::string> replayLines;  // stderr lines that start with "replay:"
  std::vector<TraceEvent> trace;
};

// How play hands over the script: by its path, or as standard input with `--replay -`.
enum class From { File, Stdin };

// Gives each test a folder of its own and three ways to run the game in it. launch passes bare
// arguments, play adds a script, trace and shots folder, and playClean also demands a run without
// a fault. A test that expects a failure uses one of the first two and judges the Outcome itself.
class BinaryTest : public testing::Test {
 protected:
  // The folder is named after the test. A parameterised test has slashes in both its names, as in
  // "Format/EachFailure.ExitsOneNamingTheLine/3", and these would make nested folders, so they
  // become underscores.
  void SetUp() override {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& ch : name) {
      if (ch == '/') ch = '_';
    }
    dir = fs::path(testing::TempDir()) / ("bw-replay-" + name);
    // A failed run of the same test may have left its files here. They must go first: play reads
    // whatever trace it finds, and an old one would pass for this run's.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  // A failed test leaves its script, trace and shots behind for a look.
  void TearDown() override {
    // HasFailure is true after a failed EXPECT as well as a failed ASSERT, so either keeps the
    // folder.
    if (!HasFailure()) fs::remove_all(dir);
  }

  // Runs the game with these arguments after the binary; stdin from `input`.
  Outcome launch(const std::string& args, const std::string& input = "/dev/null") {
    // The arguments are shell text: tests put quotes, a redirection of stdout and even a command
    // substitution in them. A path must therefore go through quoted before it is joined in.
    const replaytest::GameExit exit =
        replaytest::runGame(BW_GAME_BINARY, args, dir / "stderr.txt", input);
    Outcome r;
    r.code = exit.code;
    r.err = exit.err;
    // Lines without the prefix stay in err alone. Tests compare replayLines as a whole, so a
    // second message from the script would fail them too.
    std::istringstream lines(r.err);
    for (std::string l; std::getline(lines, l);) {
      if (l.starts_with("replay:")) r.replayLines.push_back(l);
    }
    return r;
  }

  // Runs a script with a trace and a shots folder set up. The script goes to a file even for
  // From::Stdin, where that file is simply opened as the game's standard input. `extra` is put in
  // as it stands, so it may hold several options.
  Outcome play(const std::string& script, const std::string& extra = "", From from = From::File) {
    const fs::path scriptPath = dir / "script.replay";
    // The unnamed stream closes at the end of this statement, which flushes the script to disk
    // before the game starts to read it.
    std::ofstream(scriptPath) << script;
    std::string args = "--headless --trace " + quoted(trace().string()) + " --shots " +
                       quoted(shots().string()) + " " + extra;
    Outcome r;
    if (from == From::Stdin) {
      r = launch(args + " --replay -", scriptPath.string());
    } else {
      r = launch(args + " --replay " + quoted(scriptPath.string()));
    }
    // A run refused at its command line may leave no trace file, and then the list stays empty. A
    // test that must tell a missing file from one without events asks fs::exists itself, as
    // EachMalformedScript does.
    if (fs::exists(trace())) r.trace = readTrace(trace().string());
    return r;
  }

  // A script that must run to its end.
  std::vector<TraceEvent> playClean(const std::string& script, const std::string& extra = "") {
    // The checks here are EXPECTs because an ASSERT cannot return from a function with a result.
    // The trace comes back even after a failure, so a caller must assert its size before it
    // indexes into it.
    Outcome r = play(script, extra);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(r.replayLines.empty()) << r.err;
    return r.trace;
  }

  // The paths are fixed for the whole test, so a second play writes its trace and shots where the
  // first one did. Take what you need from the first Outcome rather than from the files.
  fs::path trace() const { return dir / "trace.jsonl"; }
  fs::path shots() const { return dir / "shots"; }
  fs::path dir;
};

// The text under one key of each event, in trace order, so that a whole sequence can be compared
// at once. Filter with only first, since the key has to belong to that kind of event.
std::vector<std::string> names(const std::vector<TraceEvent>& events, const char* key) {
  std::vector<std::string> out;
  for (const auto& e : events) out.push_back(e.str(key));
  return out;
}

// ---------------------------------------------------------------- the game

TEST_F(BinaryTest, PlayLeadsFromTheTitleToTheLoadingScene) {
  const auto trace = playClean(
      "expect scene MainScene\n"
      "expect sound sound/mainmenu.mp3 1\n"
      "tap @playButton\n"
      "expect scene LoadingScene\n"
      "expect sound sound/btnclick.wav 1\n"
      "expect host requestNewInterstitial 1\n");
  // Comparing the full list also rules out a scene in between or a second launch of the title.
  EXPECT_EQ(names(only(trace, "scene"), "name"),
            (std::vector<std::string>{"MainScene", "LoadingScene"}));
  const auto music = only(trace, "music");
  ASSERT_EQ(music.size(), 1u);
  EXPECT_EQ(music[0].str("file"), "sound/mainmenu.mp3");
  EXPECT_TRUE(music[0].flag("loop"));
  // The music has its own kind of event, so the click is the one effect here, although `expect
  // sound` counts both kinds.
  EXPECT_EQ(names(only(trace, "effect"), "file"), std::vector<std::string>{"sound/btnclick.wav"});
  // Every expect that passed is in the trace with its line.
  std::vector<int> lines;
  for (const auto& e : only(trace, "expect")) {
    EXPECT_TRUE(e.flag("ok"));
    lines.push_back(static_cast<int>(e.num("line")));
  }
  EXPECT_EQ(lines, (std::vector<int>{1, 2, 4, 5, 6}));
}

TEST_F(BinaryTest, SceneOptionStartsAtThatScene) {
  const auto trace = playClean("expect scene LoadingScene\n", "--scene LoadingScene");
  // A single entry shows that the title was not run first on the way to the chosen scene.
  EXPECT_EQ(names(only(trace, "scene"), "name"), std::vector<std::string>{"LoadingScene"});
}

TEST_F(BinaryTest, AnUnknownSceneListsTheScenesAndExitsTwo) {
  const Outcome r = play("expect scene MainScene\n", "--scene Barn");
  // Exit code 2 stands for a command line the game refuses; a script that fails gives 1.
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("no scene named Barn"), std::string::npos) << r.err;
  // The two spaces and the newline are part of the match, so the name has to stand on a line of
  // its own in the list and not just somewhere in the message.
  EXPECT_NE(r.err.find("  MainScene\n"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("  LoadingScene\n"), std::string::npos) << r.err;
  EXPECT_TRUE(r.trace.empty());
}

// ------------------------------------------------------------ clock and trace

TEST_F(BinaryTest, TraceStampsEveryEventWithTimeAndFrame) {
  const auto trace = playClean(
      "dump @playButton\n"  // t = 0 after the first frame
      "wait 1.5\n"          // 90 frames
      "dump @playButton\n"
      "frames 3\n"
      "dump @playButton\n"
      "wait 0.005\n"  // a whole frame, the least that lets that much pass
      "dump @playButton\n"
      "wait 0\n"
      "dump @playButton\n"
      "tap @rateUsButton\n"  // down, a frame, up, a frame
      "dump @playButton\n"
      "key back\n"  // a frame after
      "dump @playButton\n");
  std::vector<long> frames;
  for (const auto& e : only(trace, "node")) frames.push_back(static_cast<long>(e.num("frame")));
  // The running total is 1 after the launch, 1 + 90 = 91, then 94, then 95 for the short wait.
  // `wait 0` adds nothing, so 95 comes twice; the tap's two frames make 97 and the key's one makes
  // 98.
  EXPECT_EQ(frames, (std::vector<long>{1, 91, 94, 95, 95, 97, 98}));

  // The launch is frame 0; frame k ends at (k - 1) / 60 s. Three decimals always.
  for (const auto& e : trace) {
    // The number is taken as it was written, because a parsed value would lose trailing zeros such
    // as those of "1.500".
    const std::string t = e.written("t");
    // "0.000" is the shortest form with three decimals. The assert also keeps the index in the
    // next check inside the string.
    ASSERT_GE(t.size(), 5u) << e.raw;
    EXPECT_EQ(t[t.size() - 4], '.') << e.raw;
    // Time and frame must be the first two keys, in this order, on every line of the trace.
    EXPECT_TRUE(e.raw.starts_with("{\"t\":" + t + ",\"frame\":")) << e.raw;
    const double frame = e.num("frame");
    // Frames 0 and 1 both stand at time 0, and from there each adds a sixtieth: frame 91 gives 90
    // / 60 = 1.5 s.
    const double want = frame < 1 ? 0 : (frame - 1) / 60;
    // Half of the last written decimal, the most that rounding to three places can change.
    EXPECT_NEAR(e.num("t"), want, 0.0005) << e.raw;
  }
  ASSERT_FALSE(trace.empty());
  EXPECT_EQ(trace.front().num("frame"), 0);
  EXPECT_EQ(only(trace, "node")[1].written("t"), "1.500");
}

TEST_F(BinaryTest, TraceSaysWhatTheHintShowsEachTimeItChanges) {
  // The title's hint is its pulsing play button, a tap; the loading bar shows none.
  const auto trace = playClean(
      "frames 30\n"
      "dump @playButton\n"
      "tap @playButton\n"
      "frames 30\n");
  const auto hints = only(trace, "hint");
  // One hint for the title and one for its end in the loading scene. The 30 frames of pulsing in
  // between must add nothing.
  ASSERT_EQ(hints.size(), 2u) << "a hint that stays put is written once";
  const auto dumped = only(trace, "node");
  ASSERT_EQ(dumped.size(), 1u);
  // The box is x, y, width and height, so its centre is x + width / 2 and y + height / 2.
  const std::vector<double> box = dumped[0].numbers("box");
  ASSERT_EQ(box.size(), 4u);
  EXPECT_EQ(hints[0].str("kind"), "tap");
  EXPECT_EQ(hints[0].num("frame"), 1);
  // A tap has no path, so both its ends are the same point; a drag has two different ones.
  EXPECT_EQ(hints[0].numbers("from"), hints[0].numbers("to"));
  // The button's centre, in design units with the origin at the bottom left.
  EXPECT_NEAR(hints[0].numbers("from").at(0), box[0] + box[2] / 2, 0.01);
  EXPECT_NEAR(hints[0].numbers("from").at(1), box[1] + box[3] / 2, 0.01);
  EXPECT_EQ(hints[1].str("kind"), "none");
}

TEST_F(BinaryTest, TraceShowsADragHintFromTheThingToItsPlace) {
  const auto hints = only(playClean("frames 2\n", "--scene BirdHouse"), "hint");
  // Both frames show the same hint, and it is written once.
  ASSERT_EQ(hints.size(), 1u);
  EXPECT_EQ(hints[0].str("kind"), "drag");
  const std::vector<double> from = hints[0].numbers("from"), to = hints[0].numbers("to");
  ASSERT_EQ(from.size(), 2u);
  ASSERT_EQ(to.size(), 2u);
  // The straight distance between the two ends, in design units. A drag whose ends fell together
  // would still be called a drag, so the kind alone proves too little.
  EXPECT_GT(std::hypot(from[0] - to[0], from[1] - to[1]), 50) << hints[0].raw;
}

TEST_F(BinaryTest, SecondsRunOnAfterTheScript) {
  // The loading scene asks the host on every tick, so the last call dates the last frame.
  const auto trace = playClean("frames 1\n", "--scene LoadingScene --seconds 2");
  ASSERT_FALSE(trace.empty());
  // The launch gives frame 1 and the script's `frames 1` makes it 2. Then 2 seconds at 60 frames
  // add 120, so the last event falls in frame 122.
  EXPECT_EQ(trace.back().num("frame"), 2 + 120);
}

// A clean headless run says nothing on stderr (the README: faults go there);
// the debug lines are for --verbose.
TEST_F(BinaryTest, ACleanRunIsSilentOnStderrUnlessVerbose) {
  const Outcome quiet = play("frames 2\n");
  EXPECT_EQ(quiet.code, 0) << quiet.err;
  // Compared with the empty string, so a single stray warning from any part of the game fails the
  // test.
  EXPECT_EQ(quiet.err, "");
  const Outcome verbose = play("frames 2\n", "--verbose");
  EXPECT_EQ(verbose.code, 0) << verbose.err;
  EXPECT_NE(verbose.err.find("D/main: brindlewick_start_hook"), std::string::npos) << verbose.err;
}

TEST_F(BinaryTest, DumpWritesTheNodesStateWithEveryField) {
  const auto trace = playClean(
      "wait 0.5\n"
      "dump @playButton\n"
      "dump @title\n"
      "dump @characters\n"
      "dump @lookingLayer\n");
  const auto nodes = only(trace, "node");
  ASSERT_EQ(nodes.size(), 4u);
  for (const auto& n : nodes) {
    for (const char* key : {"t", "frame", "ev", "name", "x", "y", "visible", "opacity", "scaleX",
                            "scaleY", "rotation", "z", "tag", "box"}) {
      EXPECT_TRUE(n.has(key)) << key << " in " << n.raw;
    }
    // The loop above names 14 keys and this counts 14, so together they rule out both a missing
    // field and an extra one. A new field in the dump has to be added to the list and to this
    // number.
    EXPECT_EQ(n.fields.size(), 14u) << n.raw;
    EXPECT_TRUE(n.flag("visible"));
    EXPECT_EQ(n.num("opacity"), 255);
    EXPECT_EQ(n.num("tag"), -1);
    EXPECT_EQ(n.numbers("box").size(), 4u);
  }
  EXPECT_EQ(names(nodes, "name"),
            (std::vector<std::string>{"playButton", "title", "characters", "lookingLayer"}));

  // The play button pulses, centred on its place in the layer.
  const TraceEvent& play = nodes[0];
  // The position is in the parent's space and the box in the scene's. For this button the two
  // agree, which is why the box centre can be compared with x and y below.
  EXPECT_NEAR(play.num("x"), 480.844, 0.001);
  EXPECT_NEAR(play.num("y"), 196.204, 0.001);
  EXPECT_GT(play.num("scaleX"), 1.0);
  // The pulse scales both directions alike, so the button keeps its shape.
  EXPECT_EQ(play.num("scaleX"), play.num("scaleY"));
  EXPECT_EQ(play.num("z"), 0);
  const auto pb = play.numbers("box");
  EXPECT_NEAR(pb[0] + pb[2] / 2, play.num("x"), 0.01);
  EXPECT_NEAR(pb[1] + pb[3] / 2, play.num("y"), 0.01);

  // The title rocks towards 5 degrees over its first second.
  EXPECT_GT(nodes[1].num("rotation"), 1.0);
  EXPECT_LT(nodes[1].num("rotation"), 5.0);

  // The box is in scene coordinates: the looking layer's position is in the
  // characters' space, its box centre that plus where the characters' box starts.
  const TraceEvent& look = nodes[3];
  EXPECT_EQ(look.num("z"), -1);
  const auto cb = nodes[2].numbers("box");
  const auto lb = look.numbers("box");
  // The parent's box starts at cb[0], so the child's centre in the scene is that plus its own x.
  // Leaving out the parent's offset would give a centre in the wrong space.
  EXPECT_NEAR(lb[0] + lb[2] / 2, cb[0] + look.num("x"), 0.01);
  EXPECT_NEAR(lb[1] + lb[3] / 2, cb[1] + look.num("y"), 0.01);
}

TEST_F(BinaryTest, CountingExpectsCountSinceTheLastMark) {
  // The script does all the judging, and playClean turns a failed expect into a failed test, so
  // the trace is not needed. An expect without a number asks for at least one. Key 40 logs the
  // same line as back but opens no exit dialogue, which is why the log and the host call are
  // checked apart.
  playClean(
      "tap @rateUsButton\n"
      "tap @moreGamesButton\n"
      "expect host openURL 2\n"
      "expect sound sound/btnclick.wav 2\n"
      "expect sound sound/mainmenu.mp3\n"  // music counts as a sound
      "mark\n"
      "expect host openURL 0\n"
      "expect sound sound/btnclick.wav 0\n"
      "expect sound sound/mainmenu.mp3 0\n"
      "tap @rateUsButton\n"
      "expect host openURL 1\n"
      "expect host openURL\n"
      "key back\n"
      "expect host showExitDialogue 1\n"
      "expect log You pressed back button\n"
      "expect log pressed back\n"
      "mark\n"
      "key 40\n"
      "expect host showExitDialogue 0\n"
      "expect log You pressed back button\n");
}

// ----------------------------------------------------------------- failures

struct Failure {
  // Written without a final newline; the test adds one before its own extra lines.
  const char* script;
  // Counted from 1 in the script, with blank lines and comments included.
  int line;
  // The message without its "replay:LINE: " prefix, which the test builds from the line above.
  const char* message;
  // True when the failing line is an expect. Then the failure is in the trace as well as on
  // stderr; for another command it is on stderr alone.
  bool isExpect;
  const char* args = "";
};

void PrintTo(const Failure& f, std::ostream* os) {
  *os << oneLine(f.script);
}

// BinaryTest is already a testing::Test, so the parameter comes in through WithParamInterface.
// TestWithParam would bring in a second Test base.
class EachFailure : public BinaryTest, public testing::WithParamInterface<Failure> {};

// The lines after the failing one must not run: no shot, no more events.
TEST_P(EachFailure, ExitsOneNamingTheLine) {
  const Failure& f = GetParam();
  // The extra lines go at the end, so they do not shift the number of the failing line. The first
  // newline closes the script's last line, which would otherwise run into `shot`.
  const Outcome r = play(std::string(f.script) + "\nshot after.png\nwait 1\n", f.args);
  EXPECT_EQ(r.code, 1) << r.err;
  EXPECT_EQ(r.replayLines,
            std::vector<std::string>{"replay:" + std::to_string(f.line) + ": " + f.message});
  EXPECT_FALSE(fs::exists(shots() / "after.png"));
  // The script is well formed, so the game does launch and writes events before the failing line.
  // A malformed script leaves none at all.
  ASSERT_FALSE(r.trace.empty());
  // Only a failed expect writes a failed expect, as the run's last event.
  auto expects = only(r.trace, "expect");
  if (f.isExpect) {
    const TraceEvent& last = r.trace.back();
    EXPECT_EQ(last.ev(), "expect");
    EXPECT_EQ(last.num("line"), f.line);
    EXPECT_FALSE(last.flag("ok"));
    // The failed expect has been checked, so it is taken off before the rest are required to have
    // passed.
    expects.pop_back();
  }
  for (const auto& e : expects) EXPECT_TRUE(e.flag("ok")) << e.raw;
}

INSTANTIATE_TEST_SUITE_P(
    Format, EachFailure,
    testing::Values(
        Failure{"expect scene LoadingScene", 1, "expected scene LoadingScene, running MainScene",
                true},
        Failure{"expect sound sound/btnclick.wav", 1,
                "expected sound sound/btnclick.wav at least once since the last mark, got 0", true},
        Failure{"tap @moreGamesButton\nexpect sound sound/btnclick.wav 2", 2,
                "expected sound sound/btnclick.wav 2 times since the last mark, got 1", true},
        Failure{"tap @moreGamesButton\nmark\nexpect host openURL", 3,
                "expected host call openURL at least once since the last mark, got 0", true},
        Failure{"tap @moreGamesButton\nexpect host openURL 0", 2,
                "expected host call openURL 0 times since the last mark, got 1", true},
        Failure{"expect log You pressed back button", 1,
                "expected a log line with \"You pressed back button\" since the last mark", true},
        Failure{"key back\nmark\nexpect log pressed", 3,
                "expected a log line with \"pressed\" since the last mark", true},
        Failure{"expect hidden @playButton", 1, "playButton is visible", true},
        Failure{"expect visible @henHouse", 1, "no node named henHouse in the running scene", true},
        Failure{"# a comment\n\n  \ntap @henHouse", 4,
                "no node named henHouse in the running scene", false},
        // Named in the title, gone once the loading scene runs.
        Failure{"tap @playButton\ndump @playButton", 2,
                "no node named playButton in the running scene", false},
        Failure{"up", 1, "no finger is down", false},
        Failure{"expect host showAdmobInterstitial 0", 1,
                "expected host call showAdmobInterstitial 0 times since the last mark, got 1", true,
                "--scene LoadingScene"}));

struct Malformed {
  // A std::string and not a pointer as in Failure, because one row builds its script from 5000
  // repeated characters.
  std::string script;
  int line;
  const char* message;
};

void PrintTo(const Malformed& m, std::ostream* os) {
  // Cut to 80 characters, or the row with the very long line would fill the test's output.
  const std::string shown = oneLine(m.script);
  *os << (shown.size() <= 80 ? shown : shown.substr(0, 80) + "...");
}

class EachMalformedScript : public BinaryTest, public testing::WithParamInterface<Malformed> {};

// A bad line fails the run before the game launches: no event, no shot.
TEST_P(EachMalformedScript, FailsBeforeAnythingRuns) {
  const Outcome r = play(GetParam().script);
  EXPECT_EQ(r.code, 1) << r.err;
  // The whole script is read before any of it runs, so the error names its line even though good
  // lines come before it.
  EXPECT_EQ(r.replayLines, std::vector<std::string>{"replay:" + std::to_string(GetParam().line) +
                                                    ": " + GetParam().message});
  // The trace file is opened before the script is judged, so it exists but holds no events.
  EXPECT_TRUE(fs::exists(trace()));
  EXPECT_TRUE(r.trace.empty());
  // Each script begins with this shot. Had the game run line by line, the picture would be there
  // before the bad line was met.
  EXPECT_FALSE(fs::exists(shots() / "before.png"));
}

INSTANTIATE_TEST_SUITE_P(
    Format, EachMalformedScript,
    testing::Values(
        Malformed{"shot before.png\ntap @playButton\nhop 1 2\n", 3, "unknown command: hop"},
        Malformed{"shot before.png\n# a comment\n\nwait\n", 4, "wait needs seconds"},
        Malformed{"shot before.png\nframes 2x\n", 2, "frames needs a count"},
        Malformed{"shot before.png\nexpect host openURL many\n", 2, "not a count: many"},
        Malformed{"shot before.png\ntap\n", 2, "a point (X Y or @NAME) is missing"},
        Malformed{"shot before.png\ntap @playButton now\n", 2, "unexpected: now"},
        Malformed{"shot before.png\ntap 1e39 1e39\n", 2, "point out of range"},
        // Garbage reaches the terminal escaped and cut short.
        Malformed{"shot before.png\n\x1b]0;pwned\x07\xff\xfe\n", 2,
                  "unknown command: \\x1b]0;pwned\\x07\\xff\\xfe"},
        // The first bad line is the one named.
        Malformed{"shot before.png\nexpect scene\nexpect\n", 2, "expect scene needs a name"},
        // Bounded as --seconds is, and a line of no command's length.
        Malformed{"shot before.png\nframes 2147483647\n", 2,
                  "frames are too many: 2147483647 (at most 5184000, a day)"},
        Malformed{"shot before.png\nwait 30000000\n", 2,
                  "wait is too long: 30000000 (at most 86400 s, a day)"},
        Malformed{"shot before.png\n" + std::string(5000, 'x') + "\ntap @playButton\n", 2,
                  "a line longer than 4096 bytes"}));

TEST_F(BinaryTest, TheScriptCanComeFromStandardInput) {
  const Outcome ok = play("tap @playButton\nexpect scene LoadingScene\n", "", From::Stdin);
  EXPECT_EQ(ok.code, 0) << ok.err;
  EXPECT_EQ(names(only(ok.trace, "scene"), "name"),
            (std::vector<std::string>{"MainScene", "LoadingScene"}));

  const Outcome bad = play("\nexpect scene LoadingScene\n", "", From::Stdin);
  EXPECT_EQ(bad.code, 1);
  EXPECT_EQ(bad.replayLines,
            std::vector<std::string>{"replay:2: expected scene LoadingScene, running MainScene"});
}

TEST_F(BinaryTest, AnUnreadableScriptExitsOne) {
  // launch and not play, because play would write a script of its own. No line has been read, so
  // the message starts with "replay: " and carries no number.
  const Outcome missing = launch("--headless --replay " + quoted((dir / "absent.replay").string()));
  EXPECT_EQ(missing.code, 1);
  EXPECT_NE(missing.err.find("replay: cannot read"), std::string::npos) << missing.err;

  // A folder opens like a file and fails only when read.
  const Outcome folder = launch("--headless --replay " + quoted(dir.string()));
  EXPECT_EQ(folder.code, 1) << folder.err;
  EXPECT_NE(folder.err.find("replay: cannot read"), std::string::npos) << folder.err;
}

// ------------------------------------------------------------- command lines

struct BadCommandLine {
  // Shell text in which DIR, FILE and PIPE stand for paths that are known only once the test has
  // its folder.
  const char* args;
  // 2 when the command line itself is refused, 1 when the run cannot read its script or write its
  // trace.
  int code;
  const char* message;              // a piece of what stderr must say
  const char* input = "/dev/null";  // standard input
};

void PrintTo(const BadCommandLine& b, std::ostream* os) {
  *os << b.args;
}

class EachBadCommandLine : public BinaryTest, public testing::WithParamInterface<BadCommandLine> {};

// Each ends at once with a message and a non-zero exit, never a silent 0.
TEST_P(EachBadCommandLine, SaysWhatWasWrongAndExitsNonZero) {
  // Each word is replaced by a quoted path, and the shell joins what follows: DIR/missing becomes
  // the quoted folder with /missing after it. The loops search from the start again after each
  // replacement, so the path put in must not contain the word it replaces.
  std::string args = GetParam().args;
  for (std::size_t at; (at = args.find("DIR")) != std::string::npos;)
    args.replace(at, 3, quoted(dir.string()));
  for (std::size_t at; (at = args.find("FILE")) != std::string::npos;)
    args.replace(at, 4, quoted((dir / "a-file").string()));
  for (std::size_t at; (at = args.find("PIPE")) != std::string::npos;)
    args.replace(at, 4, quoted((dir / "a-pipe").string()));
  // The file, the empty folder and the pipe are made for every row, though only some name them, so
  // that a row needs nothing but its arguments.
  std::ofstream(dir / "a-file") << "not a folder";
  fs::create_directories(dir / "empty");
  // Opening a pipe for reading normally waits for a writer. With none, the game has to look at
  // what kind of file it was given before it opens it, or the run would hang here. The name must
  // be free, which SetUp sees to.
  ASSERT_EQ(::mkfifo((dir / "a-pipe").c_str(), 0600), 0);  // that no one ever writes to
  const Outcome r = launch(args, GetParam().input);
  EXPECT_EQ(r.code, GetParam().code) << r.err;
  // Only a piece is looked for, since the full message may hold a path that changes with the test.
  // The check below casts to unsigned char because a byte above 0x7f can be negative as a plain
  // char and would then count as a control byte.
  EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
  // Whatever the arguments held, the terminal is shown it, never told it.
  for (const char c : r.err)
    EXPECT_TRUE(c == '\n' || (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f))
        << "a raw control byte " << int(c) << " in:\n"
        << r.err;
}

// The seeds try both edges of 32 bits: 4294967296 is one more than the largest allowed, and the
// longer number does not fit in 64 bits either. The number rows also refuse what a lenient parser
// would accept: hexadecimal, a leading space, a plus sign and trailing letters. /dev/zero on
// standard input never sends a newline, so only the limit on a line's length can end that run.
INSTANTIATE_TEST_SUITE_P(
    Options, EachBadCommandLine,
    testing::Values(
        BadCommandLine{"--headless --assets DIR/missing", 2, "no game assets in "},
        BadCommandLine{"--headless --assets DIR/missing", 2, "given with --assets"},
        BadCommandLine{"--headless --assets DIR/empty", 2, "looked for main page/bg.png"},
        BadCommandLine{"--headless --assets FILE", 2, "no game assets in "},
        BadCommandLine{"--headless --assets ''", 2,
                       "--assets: expected a folder, got an empty value"},
        BadCommandLine{"--headless --trace /dev/full --seconds 1", 1,
                       "cannot write the trace /dev/full: No space left on device"},
        BadCommandLine{"--headless --scene ''", 2, "--scene: expected a scene name"},
        BadCommandLine{"--headless --seconds nan", 2,
                       "--seconds: expected seconds from 0 to 86400, got \"nan\""},
        BadCommandLine{"--headless --seconds inf", 2, "got \"inf\""},
        BadCommandLine{"--headless --seconds 1e308", 2, "got \"1e308\""},
        BadCommandLine{"--headless --seconds 1e400", 2, "got \"1e400\""},
        BadCommandLine{"--headless --seconds -1", 2, "got \"-1\""},
        BadCommandLine{"--headless --seconds 3s", 2, "got \"3s\""},
        BadCommandLine{"--headless --seed 4294967296", 2,
                       "--seed: expected a whole number from 0 to 4294967295"},
        BadCommandLine{"--headless --seed 99999999999999999999999", 2,
                       "--seed: expected a whole number"},
        BadCommandLine{"--headless --seed -1", 2, "got \"-1\""},
        BadCommandLine{"--headless --seed 0x10", 2, "got \"0x10\""},
        BadCommandLine{"--headless --seconds 0x10", 2, "got \"0x10\""},
        BadCommandLine{"--headless --seconds ' 5'", 2, "got \" 5\""},
        BadCommandLine{"--headless --seconds +5", 2, "got \"+5\""},
        BadCommandLine{"--headless --scene \"$(printf 'Veg\\033]0;owned\\007')\"", 2,
                       "no scene named Veg\\x1b]0;owned\\x07; the scenes are"},
        // Only a regular file is a script (or standard input, as -), and no line is endless.
        BadCommandLine{"--headless --replay PIPE", 1, "a-pipe: a pipe, not a file"},
        BadCommandLine{"--headless --replay /dev/zero", 1,
                       "replay: cannot read /dev/zero: a device, not a file"},
        BadCommandLine{"--headless --replay DIR", 1, ": a directory, not a file"},
        BadCommandLine{"--headless --replay -", 1, "replay:1: a line longer than 4096 bytes",
                       "/dev/zero"},
        BadCommandLine{"--headless --seed", 2, "--seed needs a value (N)"},
        BadCommandLine{"--headless --replay", 2, "--replay needs a value (FILE)"},
        BadCommandLine{"--headless --trace", 2, "--trace needs a value (OUT.jsonl)"},
        BadCommandLine{"--headless --assets", 2, "--assets needs a value (DIR)"},
        BadCommandLine{"--headless --frobnicate", 2, "unknown option --frobnicate"},
        BadCommandLine{"--headless -x", 2, "unknown option -x"},
        BadCommandLine{"--headless stray", 2, "unexpected argument stray"},
        BadCommandLine{"--headless --mute=yes", 2, "--mute takes no value"},
        BadCommandLine{"--headless --renderer gpu", 2,
                       "--renderer: expected auto, software or accelerated, got \"gpu\""},
        BadCommandLine{"--trace DIR/t.jsonl", 2, "--trace needs --headless or --replay"},
        BadCommandLine{"--seconds 5", 2, "--seconds needs --headless or --replay"}));

TEST_F(BinaryTest, HelpListsEveryOptionAndVersionNamesTheRelease) {
  const fs::path out = dir / "stdout.txt";
  // launch keeps stderr alone, so the redirection is part of the arguments and the text is read
  // back from the file.
  const Outcome help = launch("--help >" + quoted(out.string()));
  EXPECT_EQ(help.code, 0) << help.err;
  const std::string text = slurp(out);
  for (const char* option :
       {"--assets DIR", "--scene NAME", "--seed N", "--demo-ads", "--mute", "--fullscreen",
        "--headless", "--replay FILE", "--trace OUT.jsonl", "--shots DIR", "--seconds S",
        "--renderer NAME", "BRINDLEWICK_RENDERER", "--help", "--version"})
    EXPECT_NE(text.find(option), std::string::npos) << option << "\n" << text;
  // The redirection empties the file first, so the help text is gone before the version is
  // compared.
  const Outcome version = launch("--version >" + quoted(out.string()));
  EXPECT_EQ(version.code, 0);
  // BW_VERSION must be a string literal, as the compiler joins it to the text on either side. The
  // version line has to be the whole output.
  EXPECT_EQ(slurp(out), "brindlewick " BW_VERSION "\n");
}

TEST_F(BinaryTest, OptionsCanCarryTheirValueAfterAnEqualsSign) {
  // Two options in this form, one with a name and one with a number; the rest of the suite uses
  // the form with a space.
  const auto trace = playClean("expect scene LoadingScene\n", "--scene=LoadingScene --seed=7");
  EXPECT_EQ(names(only(trace, "scene"), "name"), std::vector<std::string>{"LoadingScene"});
}

// Hours of play write down only what an expect since the last mark needs.
TEST_F(BinaryTest, ExpectsStillCountAfterManyMarks) {
  std::string script = "tap @playButton\n";
  // The loading asks every 0.01 s, so 0.5 s gives 50 calls. A count that survived a mark would
  // read 100 in the second round, and one dropped too early would read less than 50.
  for (int i = 0; i < 20; ++i) script += "mark\nwait 0.5\nexpect host isInterstialClosed 50\n";
  playClean(script);
}

// --------------------------------------------------------------- screenshots

TEST_F(BinaryTest, ShotWritesA960By640PngIntoTheShotsFolder) {
  // The second name has a folder in it, which must be made inside the shots folder for the picture
  // to be written.
  playClean("shot title.png\ntap @playButton\nshot loading/first.png\n");
  for (const char* name : {"title.png", "loading/first.png"}) {
    const auto image = eng::decodePngFile((shots() / name).string());
    ASSERT_TRUE(image) << name;
    EXPECT_EQ(image->width, 960);
    EXPECT_EQ(image->height, 640);
    // A drawn scene, not a cleared frame.
    std::set<std::uint32_t> colours;
    // Looks at every 97th pixel, four bytes each, and stops once 64 colours are found. As 97 does
    // not divide the width of 960, the samples fall in different columns from row to row and not
    // down a single stripe.
    for (std::size_t i = 0; i + 3 < image->rgba.size() && colours.size() < 64; i += 4 * 97) {
      // Red, green and blue are packed into one number, so (1, 2, 3) becomes 0x010203. Alpha is
      // left out, as it would make equal colours look different.
      colours.insert(static_cast<std::uint32_t>(image->rgba[i] << 16 | image->rgba[i + 1] << 8 |
                                                image->rgba[i + 2]));
    }
    EXPECT_GE(colours.size(), 64u) << name;
  }
  // Both pictures could pass the checks above and still be the same scene, so their bytes must
  // differ.
  EXPECT_NE(slurp(shots() / "title.png"), slurp(shots() / "loading/first.png"));
}

// ---------------------------------------------------------------- the host

TEST_F(BinaryTest, InterstitialClosedStopsTheLoadingAtOnce) {
  // Six frames are 0.1 s, which is ten ticks. Once the host says closed, the next tick still makes
  // both calls, gets a true answer and stops the loading, so the single frame counts 1 of each.
  // The two seconds after it count none.
  const auto trace = playClean(
      "mark\n"
      "frames 6\n"
      "expect host showAdmobInterstitial 10\n"  // a tick every 0.01 s
      "expect host isInterstialClosed 10\n"
      "host interstitial closed\n"
      "mark\n"
      "frames 1\n"
      "expect host showAdmobInterstitial 1\n"
      "expect host isInterstialClosed 1\n"
      "mark\n"
      "wait 2\n"
      "expect host showAdmobInterstitial 0\n"
      "expect host isInterstialClosed 0\n",
      "--scene LoadingScene");
  std::vector<bool> answers;
  for (const auto& e : only(trace, "host")) {
    if (e.str("call") == "isInterstialClosed") answers.push_back(e.flag("result"));
  }
  ASSERT_FALSE(answers.empty());
  EXPECT_TRUE(answers.back());
  // With the check on the last answer, this proves that the one true answer ended the asking; a
  // loading that ran on would have gathered more.
  EXPECT_EQ(std::count(answers.begin(), answers.end(), true), 1);
}

struct DemoAds {
  // An empty string leaves only a blank line in the script, which does nothing.
  const char* before;  // a line before play
  // A tick comes every 0.01 s, so 100 means the loading ran for the whole second and 0 that it had
  // stopped before it.
  int ticks;           // ticks in the second after play
};

void PrintTo(const DemoAds& d, std::ostream* os) {
  *os << (*d.before ? d.before : "as it comes");
}

class EachDemoAds : public BinaryTest, public testing::WithParamInterface<DemoAds> {};

// With demo ads the child closes the interstitial as soon as it shows; the
// script can still hold it open.
TEST_P(EachDemoAds, DecideWhetherTheLoadingGoesOn) {
  // The mark comes after the tap because the tap's own frames already run the loading scene. The
  // call that shows the interstitial falls in them and must not be counted in the second that
  // follows.
  playClean(std::string(GetParam().before) +
                "\ntap @playButton\nmark\nwait 1\nexpect host showAdmobInterstitial " +
                std::to_string(GetParam().ticks) + "\n",
            "--demo-ads");
}

INSTANTIATE_TEST_SUITE_P(Format, EachDemoAds,
                         testing::Values(DemoAds{"", 0}, DemoAds{"host interstitial open", 100}));

TEST_F(BinaryTest, MissingHostMethodsAreSkippedAndNotCounted) {
  // Without the method that shows the interstitial the tick still goes on to its question, so one
  // second gives 0 calls of the first and 100 of the second. With every method missing, the back
  // key still writes its log line, as that does not go through the host.
  const auto trace = playClean(
      "host missing showAdmobInterstitial\n"
      "mark\n"
      "wait 1\n"
      "expect host showAdmobInterstitial 0\n"
      "expect host isInterstialClosed 100\n"
      "host missing all\n"
      "mark\n"
      "wait 1\n"
      "key back\n"
      "expect host isInterstialClosed 0\n"
      "expect host showExitDialogue 0\n"
      "expect log You pressed back button\n",
      "--scene LoadingScene");
  // After `host missing all` the trace has no host call at all.
  const auto all = std::find_if(trace.begin(), trace.end(), [](const TraceEvent& e) {
    return e.ev() == "expect" && e.num("line") == 5;
  });
  // If that expect were not found, the loop below would have nothing to walk and would pass
  // without checking anything.
  ASSERT_NE(all, trace.end());
  for (auto it = all; it != trace.end(); ++it) EXPECT_NE(it->ev(), "host") << it->raw;
}

TEST_F(BinaryTest, AMissingStoreMethodStillClicks) {
  // The click has to be played whether or not the store can be opened, so the sound counts 1 and
  // the call 0.
  playClean(
      "host missing openURL\n"
      "tap @rateUsButton\n"
      "expect sound sound/btnclick.wav 1\n"
      "expect host openURL 0\n");
}

// ------------------------------------------------------- touches and the app

TEST_F(BinaryTest, TimeAwayNeverReachesTheGame) {
  // The first 0 shows that three seconds in the background bring no ticks. The second shows that
  // the queued touch is delivered on return and holds the loading, as six free frames would have
  // given ten. Lifting the finger then lets exactly those ten through, with nothing made up for
  // the time away.
  const auto trace = playClean(
      "mark\n"
      "background\n"
      "wait 3\n"
      "down 480 320\n"  // waits in the queue: pauses the loading once back
      "expect host showAdmobInterstitial 0\n"
      "foreground\n"
      "mark\n"
      "frames 6\n"
      "expect host showAdmobInterstitial 0\n"
      "up 480 320\n"
      "frames 6\n"
      "expect host showAdmobInterstitial 10\n",
      "--scene LoadingScene");
  EXPECT_FALSE(trace.empty());
}

TEST_F(BinaryTest, TheTitleRocksOnlyWhileInFront) {
  const auto trace = playClean(
      "background\n"
      "wait 2\n"
      "foreground\n"
      "frames 1\n"
      "dump @title\n");
  // Two frames of a 1 s turn to 5 degrees: the first and the one after coming back.
  const auto nodes = only(trace, "node");
  ASSERT_EQ(nodes.size(), 1u);
  // That is 5 × 2 / 60, about 0.17 degrees. Had the two seconds away counted, the first turn would
  // have been long over.
  EXPECT_NEAR(nodes[0].num("rotation"), 5.0 * 2 / 60, 1e-4);
}

TEST_F(BinaryTest, ReducedMotionRocksTheTitleLessAndMoreSlowly) {
  // Full motion turns to 5 degrees in 1 s, reduced motion to 2 in 1.75 s.
  for (const auto& [option, turn, angle] :
       {std::tuple{"", 1.0, 5.0}, std::tuple{"--reduced-motion", 1.75, 2.0}}) {
    // Names the option in a failure message, since both passes run the same checks.
    SCOPED_TRACE(option);
    // The wait is split in two so that the angle is seen halfway and at the end. The halfway check
    // is what shows the speed: a turn that reached its end early would pass the second check
    // alone.
    const auto trace = playClean("wait " + std::to_string(turn / 2) + "\ndump @title\nwait " +
                                     std::to_string(turn / 2) + "\ndump @title\n",
                                 option);
    const auto nodes = only(trace, "node");
    ASSERT_EQ(nodes.size(), 2u);
    // At full motion a frame turns 5 / 60, about 0.083 degrees, so two frames stay under 0.2. The
    // slack is needed because 0.875 s is 52.5 frames and a wait takes whole ones.
    EXPECT_NEAR(nodes[0].num("rotation"), angle / 2, 0.2);  // within two frames
    EXPECT_NEAR(nodes[1].num("rotation"), angle, 0.2);
  }
}

TEST_F(BinaryTest, AFingerHeldOnTheLoadingPausesIt) {
  // `hold` leaves the finger down after the drag, and `rub` moves that same finger, so the loading
  // stays paused through both. The plain `up` needs no place and lifts the finger where it is.
  // Each part starts with a mark, so the ten ticks after lifting and the hundred after the cancel
  // are counted apart.
  playClean(
      "drag 100 100 300 200 5 hold\n"
      "mark\n"
      "wait 1\n"
      "rub 6\n"
      "expect host showAdmobInterstitial 0\n"
      "up\n"
      "mark\n"
      "frames 6\n"
      "expect host showAdmobInterstitial 10\n"
      // A cancelled touch lets go, so the bar runs on.
      "down 480 320\n"
      "cancel\n"
      "mark\n"
      "wait 1\n"
      "expect host showAdmobInterstitial 100\n",
      "--scene LoadingScene");
}

}  // namespace
