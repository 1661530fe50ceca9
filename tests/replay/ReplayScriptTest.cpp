// The script format, line by line: each command as written, and each way a
// line can be malformed with the message that names it.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <typeinfo>
#include <variant>
#include <vector>

#include "engine/input/Touch.h"
#include "platform/headless/ReplayScript.h"

namespace {
using platform::parseReplay;
using platform::ReplayCommand;
using platform::ReplayError;
using platform::ReplayPoint;

// A point given by coordinates has an empty name, and describe below relies on that to tell the
// two kinds apart. The floats given here must equal what the parser reads, so "move -3.5 7.25" is
// matched by at(-3.5f, 7.25f).
ReplayPoint at(float x, float y) {
  return ReplayPoint{"", {x, y}};
}
// The name goes in without the @ that the script writes before it: "down @hens[0]" is expected as
// named("hens[0]"). The coordinates are left at their value-initialised state, since a named point
// has none of its own in the script.
ReplayPoint named(const char* name) {
  return ReplayPoint{name, {}};
}

// Taking an optional lets one function serve both steps that must have a point and steps such as
// Up and Cancel that may lack one. Coordinates print with the six decimals of std::to_string, so
// 7.25 shows as 7.250000, and two floats that differ only beyond that look alike in a failure
// message.
std::string describe(const std::optional<ReplayPoint>& p) {
  if (!p) return "none";
  if (!p->name.empty()) return "@" + p->name;
  return std::to_string(p->xy.x) + " " + std::to_string(p->xy.y);
}

// Parses a script that is expected to be good. A parse error is recorded with ADD_FAILURE, because
// the ASSERT macros need a function returning void, and the test then goes on with an empty list.
// Callers must therefore check the size before they index the result.
std::vector<ReplayCommand> commandsOf(const std::string& script) {
  auto parsed = parseReplay(script);
  // get_if yields null when the variant holds the commands, so this branch runs for a parse error
  // alone.
  if (auto* err = std::get_if<ReplayError>(&parsed)) {
    ADD_FAILURE() << "line " << err->line << ": " << err->message << "\nin:\n" << script;
    return {};
  }
  return std::get<std::vector<ReplayCommand>>(parsed);
}

// One row of the table: a script line without its newline, which the test adds, and the step it
// must parse to.
struct Command {
  const char* line;
  // A variant over the step types, so a row can give a plain r::Wait or r::Drag and have it
  // converted.
  platform::ReplayStep step;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Command. Without it a failing parameter would be shown as raw bytes.
void PrintTo(const Command& c, std::ostream* os) {
  *os << c.line;
}

// What a step holds, for a failure message.
std::string describe(const platform::ReplayStep& step) {
  // The visitor is a generic lambda, so the requires tests inside it are checked separately for
  // each step type, and a type without the member skips the branch instead of failing to compile.
  return std::visit(
      [](const auto& s) {
        // The text of typeid names is up to the implementation and may be mangled; it is good for
        // a message but must not be compared with a fixed string.
        std::string d = typeid(s).name();
        // Matches a step whose at is a plain point, which is wrapped to suit describe. A step
        // without an at prints its type alone, so a difference in some other field does not show
        // in the message.
        if constexpr (requires { s.at.name; }) d += " " + describe(std::optional(s.at));
        // Matches a step whose at is optional, since only then does the arrow reach a name; an
        // absent point prints as none.
        if constexpr (requires { s.at->name; }) d += " " + describe(s.at);
        return d;
      },
      step);
}

class EachCommand : public testing::TestWithParam<Command> {};

// Each row must survive as exactly one command, with its line number and its whole value intact.
TEST_P(EachCommand, ReadsAsWritten) {
  const Command& want = GetParam();
  const auto got = commandsOf(std::string("mark\n") + want.line + "\n");
  // Must be an ASSERT: commandsOf returns an empty list on a parse error, and got[1] would then
  // read past the end.
  ASSERT_EQ(got.size(), 2u);
  const ReplayCommand& c = got[1];
  EXPECT_EQ(c.line, 2);
  // Two variants are equal only if they hold the same type and equal values, so this checks the
  // kind of command and its arguments together. The message is built by hand with describe.
  EXPECT_TRUE(c.step == want.step)
      << describe(c.step) << " read, " << describe(want.step) << " wanted";
}

namespace r = platform::replay;

// The rows also pin defaults and limits. A drag or rub without a count gets 10 moves, and drag
// options may come in any order, as in "hold 7 carry @cloth". The largest values accepted are
// 86400 seconds and 5184000 frames, the same day at 60 frames a second (86400 × 60). An expect
// without a count holds nullopt, which differs from a written 0. "host missing all" is held as an
// empty method name. A log text loses the blanks around it but keeps those inside.
INSTANTIATE_TEST_SUITE_P(
    Format, EachCommand,
    testing::Values(
        Command{"wait 1.5", r::Wait{1.5}}, Command{"wait 0", r::Wait{0}},
        Command{"wait 12", r::Wait{12}}, Command{"frames 0", r::Frames{0}},
        Command{"frames 720", r::Frames{720}}, Command{"wait 86400", r::Wait{86400}},
        Command{"frames 5184000", r::Frames{5184000}}, Command{"down 10 20", r::Down{at(10, 20)}},
        Command{"down @hens[0]", r::Down{named("hens[0]")}},
        Command{"move -3.5 7.25", r::Move{at(-3.5f, 7.25f)}}, Command{"up", r::Up{}},
        Command{"up 1 2", r::Up{at(1, 2)}}, Command{"up @basket", r::Up{named("basket")}},
        Command{"cancel", r::Cancel{}}, Command{"cancel 4 5", r::Cancel{at(4, 5)}},
        Command{"tap @playButton", r::Tap{named("playButton")}},
        Command{"tap 1e2 2.5", r::Tap{at(100, 2.5f)}},
        Command{"drag 1 2 3 4",
                r::Drag{.from = at(1, 2), .to = at(3, 4), .moves = 10, .carry = "", .hold = false}},
        Command{
            "drag @a @b 3",
            r::Drag{.from = named("a"), .to = named("b"), .moves = 3, .carry = "", .hold = false}},
        Command{
            "drag @soap 5 6 carry @soap hold",
            r::Drag{
                .from = named("soap"), .to = at(5, 6), .moves = 10, .carry = "soap", .hold = true}},
        Command{"drag 1 2 @bucket hold 7 carry @cloth", r::Drag{.from = at(1, 2),
                                                                .to = named("bucket"),
                                                                .moves = 7,
                                                                .carry = "cloth",
                                                                .hold = true}},
        Command{"rub", r::Rub{10}}, Command{"rub 3", r::Rub{3}},
        Command{"key back", r::Key{eng::kKeyBack}}, Command{"key 40", r::Key{40}},
        Command{"background", r::Background{}}, Command{"foreground", r::Foreground{}},
        Command{"host interstitial closed", r::HostInterstitial{true}},
        Command{"host interstitial open", r::HostInterstitial{false}},
        Command{"host missing all", r::HostMissing{""}},
        Command{"host missing openURL", r::HostMissing{"openURL"}},
        Command{"shot title.png", r::Shot{"title.png"}},
        Command{"shot loading/start.png", r::Shot{"loading/start.png"}},
        Command{"dump @barFill", r::Dump{"barFill"}}, Command{"mark", r::Mark{}},
        Command{"memory", r::Memory{}},
        Command{"expect scene LoadingScene", r::ExpectScene{"LoadingScene"}},
        Command{"expect visible @title", r::ExpectShown{"title", true}},
        Command{"expect hidden @title", r::ExpectShown{"title", false}},
        Command{"expect sound sound/btnclick.wav",
                r::ExpectSound{"sound/btnclick.wav", std::nullopt}},
        Command{"expect sound sparkle.mp3 0", r::ExpectSound{"sparkle.mp3", 0}},
        Command{"expect host openURL 2", r::ExpectHost{"openURL", 2}},
        Command{"expect host isInterstialClosed",
                r::ExpectHost{"isInterstialClosed", std::nullopt}},
        // The title's corner button is a host method like the others.
        Command{"expect host openGrownUpsCorner 0", r::ExpectHost{"openGrownUpsCorner", 0}},
        Command{"host missing openGrownUpsCorner", r::HostMissing{"openGrownUpsCorner"}},
        Command{"expect log You pressed back button", r::ExpectLog{"You pressed back button"}},
        // The text is matched against log lines as written, spacing and all.
        Command{"expect log  a  b\t c ", r::ExpectLog{"a  b\t c"}}));

TEST(ReplayScript, CommentsAndBlankLinesAreSkippedButCounted) {
  const auto got = commandsOf(
      "# the title\n"
      "\n"
      "wait 1 # a trailing comment\n"
      "   \t\n"
      "frames 2\r\n"
      "  expect log pressed back # not part of the text\n"
      "#tap 1 2\n"
      "mark");  // the last line needs no newline
  // Guards the indexing below, which would run past the end if a line were dropped.
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[0].line, 3);
  // The expected value is wrapped in ReplayStep because variant equality compares two variants and
  // does not convert a bare Wait.
  EXPECT_TRUE(got[0].step == platform::ReplayStep(platform::replay::Wait{1}));
  EXPECT_EQ(got[1].line, 5);
  // This line ends in a carriage return and newline, so it passes only if the return is kept out
  // of the number.
  EXPECT_TRUE(got[1].step == platform::ReplayStep(platform::replay::Frames{2}));
  EXPECT_EQ(got[2].line, 6);
  // The text starts after the blanks that follow "log" and ends before the blank in front of the
  // comment sign.
  EXPECT_TRUE(got[2].step == platform::ReplayStep(platform::replay::ExpectLog{"pressed back"}));
  EXPECT_EQ(got[3].line, 8);
  EXPECT_TRUE(std::holds_alternative<platform::replay::Mark>(got[3].step));
}

// An empty list is also what commandsOf returns on an error, but ADD_FAILURE has failed the test
// by then, so a parse error cannot pass as an empty script.
TEST(ReplayScript, AScriptOfNothingIsNoCommands) {
  for (const char* script : {"", "\n\n", "# only a comment\n   # another\n"}) {
    EXPECT_TRUE(commandsOf(script).empty()) << script;
  }
}

// The line is a std::string, not a literal, because one row builds its text at run time.
struct Malformed {
  std::string line;
  // Compared whole with the parser's message, so a change of wording there has to be made here
  // too.
  const char* message;
};

// Cuts the shown line to 60 characters, which keeps the row of 5008 bytes from flooding the test
// output.
void PrintTo(const Malformed& m, std::ostream* os) {
  *os << (m.line.size() <= 60 ? m.line : m.line.substr(0, 60) + "...");
}

class EachMalformedLine : public testing::TestWithParam<Malformed> {};

// The bad line comes third, after a command and a comment, and a later bad
// line must not be the one reported.
TEST_P(EachMalformedLine, FailsNamingItsLine) {
  const std::string script =
      std::string("tap @playButton\n# a comment\n") + GetParam().line + "\njump\n";
  auto parsed = parseReplay(script);
  // Null means the script parsed without an error; the ASSERT stops the test before the pointer is
  // used.
  auto* err = std::get_if<ReplayError>(&parsed);
  ASSERT_NE(err, nullptr) << GetParam().line;
  EXPECT_EQ(err->line, 3);
  EXPECT_EQ(err->message, GetParam().message);
}

TEST(ReplayMessages, PrintableEscapesEveryByteOutsidePrintableAsciiAndCutsShort) {
  EXPECT_EQ(platform::printable("plain text: 1 2"), "plain text: 1 2");
  // The length of 10 is passed because the text contains a zero byte; built from the literal
  // alone, the string would end after the "a".
  EXPECT_EQ(platform::printable(std::string("a\0b\x1b[31m\n\xff", 10)),
            "a\\x00b\\x1b[31m\\x0a\\xff");
  // Without a second argument the cut comes at 160 characters, and the three dots are added on top
  // of that.
  EXPECT_EQ(platform::printable(std::string(500, 'x')), std::string(160, 'x') + "...");
  EXPECT_EQ(platform::printable("abcdef", 3), "abc...");
}

// Several rows sit just past a limit: 86400.5 seconds and 5184001 frames. 2147483647 is still read
// as a count and refused as too many, while 99999999999 is not taken as a count at all. The point
// -3e38 fits a float and is refused all the same, so the range is narrower than the type. A bad
// number is quoted up to 40 characters, then dots. The literal with "boom" is split because a hex
// escape takes every hex digit after it, and "b" is one.
INSTANTIATE_TEST_SUITE_P(
    Format, EachMalformedLine,
    testing::Values(
        // an unknown command
        Malformed{"jump 1 2", "unknown command: jump"},
        Malformed{"Wait 1", "unknown command: Wait"},
        // missing or bad numbers
        Malformed{"wait", "wait needs seconds"}, Malformed{"wait soon", "wait needs seconds"},
        Malformed{"wait -1", "wait needs seconds"}, Malformed{"wait nan", "wait needs seconds"},
        Malformed{"wait inf", "wait needs seconds"}, Malformed{"wait 2s", "wait needs seconds"},
        Malformed{"wait 1e300", "wait is too long: 1e300 (at most 86400 s, a day)"},
        Malformed{"frames", "frames needs a count"},
        Malformed{"frames 1.5", "frames needs a count"},
        Malformed{"frames -2", "frames needs a count"},
        Malformed{"frames 99999999999", "frames needs a count"},
        // no longer than --seconds allows: a day
        Malformed{"wait 30000000", "wait is too long: 30000000 (at most 86400 s, a day)"},
        Malformed{"wait 86400.5", "wait is too long: 86400.5 (at most 86400 s, a day)"},
        Malformed{"frames 2147483647", "frames are too many: 2147483647 (at most 5184000, a day)"},
        Malformed{"frames 5184001", "frames are too many: 5184001 (at most 5184000, a day)"},
        // a line no command needs, of any bytes
        Malformed{"tap 1 2 " + std::string(5000, '1'), "a line longer than 4096 bytes"},
        Malformed{"down ten 20", "not a number: ten"}, Malformed{"down 10 2O", "not a number: 2O"},
        Malformed{"cancel x y", "not a number: x"}, Malformed{"key home", "not a key: home"},
        Malformed{"key", "key needs back or a code"},
        // bad counts
        Malformed{"drag 1 2 3 4 0", "not a move count: 0"},
        Malformed{"drag 1 2 3 4 -5", "not a move count: -5"},
        Malformed{"drag 1 2 3 4 fast", "not a move count: fast"},
        Malformed{"rub 0", "rub needs a move count"},
        Malformed{"rub many", "rub needs a move count"},
        Malformed{"expect sound a.wav -1", "not a count: -1"},
        Malformed{"expect sound a.wav twice", "not a count: twice"},
        Malformed{"expect host openURL 1.5", "not a count: 1.5"},
        // points beyond any screen (a float would overflow or lose the finger)
        Malformed{"tap 1e39 1e39", "point out of range"},
        Malformed{"down 10 -1e39", "point out of range"},
        Malformed{"drag 0 0 100001 5", "point out of range"},
        Malformed{"move -3e38 0", "point out of range"},
        // garbage is quoted escaped and cut short, never echoed raw
        Malformed{"\x1b[2J\x07"
                  "boom",
                  "unknown command: \x1b[2J\x07"
                  "boom"},
        Malformed{"tap 1234567890123456789012345678901234567890123456789x 1",
                  "not a number: 1234567890123456789012345678901234567890..."},
        // a point missing
        Malformed{"down", "a point (X Y or @NAME) is missing"},
        Malformed{"move", "a point (X Y or @NAME) is missing"},
        Malformed{"tap", "a point (X Y or @NAME) is missing"},
        Malformed{"drag 1 2", "a point (X Y or @NAME) is missing"},
        Malformed{"drag @a", "a point (X Y or @NAME) is missing"},
        Malformed{"down 10", "a point needs two numbers"},
        Malformed{"up 5", "a point needs two numbers"},
        Malformed{"drag 1 2 3", "a point needs two numbers"},
        Malformed{"down @", "a node name is missing after @"},
        Malformed{"drag 1 2 3 4 carry", "carry needs @NAME"},
        Malformed{"drag 1 2 3 4 carry soap", "carry needs @NAME"},
        Malformed{"dump", "expected @NAME"}, Malformed{"dump barFill", "expected @NAME"},
        Malformed{"dump @", "expected @NAME"}, Malformed{"expect visible", "expected @NAME"},
        Malformed{"expect hidden title", "expected @NAME"},
        // junk at the end, or an option given twice
        Malformed{"wait 1 2", "unexpected: 2"}, Malformed{"down 1 2 3", "unexpected: 3"},
        Malformed{"tap @a @b", "unexpected: @b"}, Malformed{"drag 1 2 3 4 5 6", "unexpected: 6"},
        Malformed{"drag 1 2 3 4 hold hold", "hold given twice"},
        Malformed{"drag 1 2 3 4 carry @a carry @b", "carry given twice"},
        Malformed{"rub 2 3", "unexpected: 3"}, Malformed{"key back 6", "unexpected: 6"},
        Malformed{"background now", "unexpected: now"}, Malformed{"foreground 1", "unexpected: 1"},
        Malformed{"mark 2", "unexpected: 2"}, Malformed{"shot a.png b.png", "unexpected: b.png"},
        Malformed{"expect scene A B", "unexpected: B"},
        Malformed{"expect sound a.wav 1 2", "unexpected: 2"},
        Malformed{"host interstitial closed open", "unexpected: open"},
        // the settings and the expects
        Malformed{"host", "host needs interstitial or missing"},
        Malformed{"host banner on", "unknown host setting: banner"},
        Malformed{"host interstitial", "host interstitial needs closed or open"},
        Malformed{"host interstitial shut", "host interstitial needs closed or open"},
        Malformed{"host missing", "host missing needs all or a method"},
        Malformed{"host missing showBanner", "unknown host method: showBanner"},
        Malformed{"shot", "shot needs a file name"},
        Malformed{"shot title.jpg", "shot needs a .png file name"},
        Malformed{"expect", "expect needs what to expect"},
        Malformed{"expect colour @a", "unknown expect: colour"},
        Malformed{"expect scene", "expect scene needs a name"},
        Malformed{"expect sound", "expect sound needs a name"},
        Malformed{"expect host", "expect host needs a name"},
        Malformed{"expect host openUrl", "unknown host method: openUrl"},
        Malformed{"expect log", "expect log needs a text"},
        Malformed{"expect log   # only a comment", "expect log needs a text"}));

}  // namespace
