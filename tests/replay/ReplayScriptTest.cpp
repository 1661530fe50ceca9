// The script format, line by line: each command as written, and each way a
// line can be malformed with the message that names it.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "platform/headless/ReplayScript.h"

namespace {
using platform::parseReplay;
using platform::ReplayCommand;
using platform::ReplayError;
using platform::ReplayPoint;
using Kind = ReplayCommand::Kind;

// An empty name marks a point given by coordinates; describe() relies on that to tell the two
// kinds apart.
ReplayPoint at(float x, float y) {
  return ReplayPoint{"", {x, y}};
}
// The coordinates stay at zero, as a name is only turned into a place when the script runs.
ReplayPoint named(const char* name) {
  return ReplayPoint{name, {}};
}

// Turns a point into text so that an absent, a named and a numeric point can be compared with one
// EXPECT_EQ and read easily on failure. The name is checked first, so coordinates beside a name
// would not show.
std::string describe(const std::optional<ReplayPoint>& p) {
  if (!p) return "none";
  if (!p->name.empty()) return "@" + p->name;
  // to_string writes six decimals, so -3.5 becomes "-3.500000"; differences smaller than that are
  // not seen.
  return std::to_string(p->xy.x) + " " + std::to_string(p->xy.y);
}

// Parses a script that is expected to be valid. A parse error is recorded as a test failure and an
// empty list returned, so callers must check the size before they index the result.
std::vector<ReplayCommand> commandsOf(const std::string& script) {
  auto parsed = parseReplay(script);
  if (auto* err = std::get_if<ReplayError>(&parsed)) {
    // ADD_FAILURE is used because an ASSERT cannot leave a function that returns a value.
    ADD_FAILURE() << "line " << err->line << ": " << err->message << "\nin:\n" << script;
    return {};
  }
  return std::get<std::vector<ReplayCommand>>(parsed);
}

// A script line and the fields it should parse into. The defaults stand for what the parser leaves
// in a field the line does not set, so a table entry names just the fields that matter and the
// rest are still checked.
struct Command {
  const char* line;
  Kind kind;
  // -1 means no count was written, which differs from a written 0: "expect host
  // isInterstialClosed" gives -1, "expect sound sparkle.mp3 0" gives 0. For drag and rub the
  // parser itself fills in 10.
  int count = -1;
  double seconds = 0;
  // Holds the point of the commands that take a single one, such as down and tap; drag uses it as
  // its start. It stays empty for a bare up or cancel.
  std::optional<ReplayPoint> from = std::nullopt;
  std::optional<ReplayPoint> to = std::nullopt;
  std::string text = "";
  std::string carry = "";
  bool hold = false;
  // True for "host interstitial closed" and for "host missing all"; false for "open" and for a
  // single named method.
  bool flag = false;
};

// GoogleTest shows the parameter through this, so a failing case is identified by its script line
// and not by the bytes of the struct.
void PrintTo(const Command& c, std::ostream* os) {
  *os << c.line;
}

class EachCommand : public testing::TestWithParam<Command> {};

TEST_P(EachCommand, ReadsAsWritten) {
  const Command& want = GetParam();
  const auto got = commandsOf(std::string("mark\n") + want.line + "\n");
  // Has to be an ASSERT: after a parse error the list is empty and got[1] would read past its end.
  ASSERT_EQ(got.size(), 2u);
  const ReplayCommand& c = got[1];
  EXPECT_EQ(c.line, 2);
  EXPECT_EQ(c.kind, want.kind);
  EXPECT_EQ(c.count, want.count);
  EXPECT_DOUBLE_EQ(c.seconds, want.seconds);
  // Compared as text, which tells a missing point from one at the origin: "none" against "0.000000
  // 0.000000".
  EXPECT_EQ(describe(c.from), describe(want.from));
  EXPECT_EQ(describe(c.to), describe(want.to));
  EXPECT_EQ(c.text, want.text);
  EXPECT_EQ(c.carry, want.carry);
  EXPECT_EQ(c.hold, want.hold);
  EXPECT_EQ(c.flag, want.flag);
}

// Points worth knowing before changing the parser: the count, hold and carry of a drag may come in
// any order, as in "hold 7 carry @cloth". Numbers may be negative or have an exponent, so 1e2 is
// 100. A node name may contain brackets. carry keeps the name without its @, and so do dump and
// the visible and hidden expects. For expect log, blanks at both ends are dropped but those inside
// the text are kept.
INSTANTIATE_TEST_SUITE_P(
    Format, EachCommand,
    testing::Values(
        Command{.line = "wait 1.5", .kind = Kind::Wait, .seconds = 1.5},
        Command{.line = "wait 0", .kind = Kind::Wait},
        Command{.line = "wait 12", .kind = Kind::Wait, .seconds = 12},
        Command{.line = "frames 0", .kind = Kind::Frames, .count = 0},
        Command{.line = "frames 720", .kind = Kind::Frames, .count = 720},
        Command{.line = "down 10 20", .kind = Kind::Down, .from = at(10, 20)},
        Command{.line = "down @hens[0]", .kind = Kind::Down, .from = named("hens[0]")},
        Command{.line = "move -3.5 7.25", .kind = Kind::Move, .from = at(-3.5f, 7.25f)},
        Command{.line = "up", .kind = Kind::Up},
        Command{.line = "up 1 2", .kind = Kind::Up, .from = at(1, 2)},
        Command{.line = "up @basket", .kind = Kind::Up, .from = named("basket")},
        Command{.line = "cancel", .kind = Kind::Cancel},
        Command{.line = "cancel 4 5", .kind = Kind::Cancel, .from = at(4, 5)},
        Command{.line = "tap @playButton", .kind = Kind::Tap, .from = named("playButton")},
        Command{.line = "tap 1e2 2.5", .kind = Kind::Tap, .from = at(100, 2.5f)},
        Command{.line = "drag 1 2 3 4",
                .kind = Kind::Drag,
                .count = 10,
                .from = at(1, 2),
                .to = at(3, 4)},
        Command{.line = "drag @a @b 3",
                .kind = Kind::Drag,
                .count = 3,
                .from = named("a"),
                .to = named("b")},
        Command{.line = "drag @soap 5 6 carry @soap hold",
                .kind = Kind::Drag,
                .count = 10,
                .from = named("soap"),
                .to = at(5, 6),
                .carry = "soap",
                .hold = true},
        Command{.line = "drag 1 2 @bucket hold 7 carry @cloth",
                .kind = Kind::Drag,
                .count = 7,
                .from = at(1, 2),
                .to = named("bucket"),
                .carry = "cloth",
                .hold = true},
        Command{.line = "rub", .kind = Kind::Rub, .count = 10},
        Command{.line = "rub 3", .kind = Kind::Rub, .count = 3},
        Command{.line = "key back", .kind = Kind::Key, .count = 6},
        Command{.line = "key 40", .kind = Kind::Key, .count = 40},
        Command{.line = "background", .kind = Kind::Background},
        Command{.line = "foreground", .kind = Kind::Foreground},
        Command{.line = "host interstitial closed", .kind = Kind::HostInterstitial, .flag = true},
        Command{.line = "host interstitial open", .kind = Kind::HostInterstitial},
        Command{.line = "host missing all", .kind = Kind::HostMissing, .text = "all", .flag = true},
        Command{.line = "host missing openURL", .kind = Kind::HostMissing, .text = "openURL"},
        Command{.line = "shot title.png", .kind = Kind::Shot, .text = "title.png"},
        Command{.line = "shot loading/start.png", .kind = Kind::Shot, .text = "loading/start.png"},
        Command{.line = "dump @barFill", .kind = Kind::Dump, .text = "barFill"},
        Command{.line = "mark", .kind = Kind::Mark},
        Command{
            .line = "expect scene LoadingScene", .kind = Kind::ExpectScene, .text = "LoadingScene"},
        Command{.line = "expect visible @title", .kind = Kind::ExpectVisible, .text = "title"},
        Command{.line = "expect hidden @title", .kind = Kind::ExpectHidden, .text = "title"},
        Command{.line = "expect sound sound/btnclick.wav",
                .kind = Kind::ExpectSound,
                .text = "sound/btnclick.wav"},
        Command{.line = "expect sound sparkle.mp3 0",
                .kind = Kind::ExpectSound,
                .count = 0,
                .text = "sparkle.mp3"},
        Command{.line = "expect host openURL 2",
                .kind = Kind::ExpectHost,
                .count = 2,
                .text = "openURL"},
        Command{.line = "expect host isInterstialClosed",
                .kind = Kind::ExpectHost,
                .text = "isInterstialClosed"},
        Command{.line = "expect log You pressed back button",
                .kind = Kind::ExpectLog,
                .text = "You pressed back button"},
        // The text is matched against log lines as written, spacing and all.
        Command{.line = "expect log  a  b\t c ", .kind = Kind::ExpectLog, .text = "a  b\t c"}));

// Runs the ways a line can hold no command, or something beside one, in a single script, and
// checks that the line numbers still match what an editor would show.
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
  // Eight lines, four commands: the title, the empty line, the line of blanks and the
  // commented-out tap yield nothing. The last shows that # needs no space after it.
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[0].line, 3);
  EXPECT_EQ(got[0].kind, Kind::Wait);
  EXPECT_DOUBLE_EQ(got[0].seconds, 1);
  EXPECT_EQ(got[1].line, 5);
  // This line ends in \r\n; the carriage return must not become part of the number or count as an
  // extra word.
  EXPECT_EQ(got[1].count, 2);
  EXPECT_EQ(got[2].line, 6);
  // The indentation, the comment and the space before the # are all gone from the text.
  EXPECT_EQ(got[2].text, "pressed back");
  EXPECT_EQ(got[3].line, 8);
  EXPECT_EQ(got[3].kind, Kind::Mark);
}

TEST(ReplayScript, AScriptOfNothingIsNoCommands) {
  // An empty list alone could also come from a failed parse, but commandsOf() records that as a
  // failure, so passing means the script was accepted.
  for (const char* script : {"", "\n\n", "# only a comment\n   # another\n"}) {
    EXPECT_TRUE(commandsOf(script).empty()) << script;
  }
}

// A line the parser must refuse, with the complete message it must give. The line number is kept
// out of the message and checked separately.
struct Malformed {
  const char* line;
  const char* message;
};

// Shows the refused line itself as the parameter in the test output.
void PrintTo(const Malformed& m, std::ostream* os) {
  *os << m.line;
}

// Feeds one bad line at a time, so each message is checked by a case of its own.
class EachMalformedLine : public testing::TestWithParam<Malformed> {};

// The bad line comes third, after a command and a comment, and a later bad
// line must not be the one reported.
TEST_P(EachMalformedLine, FailsNamingItsLine) {
  const std::string script =
      std::string("tap @playButton\n# a comment\n") + GetParam().line + "\njump\n";
  auto parsed = parseReplay(script);
  // Gives null if the parse succeeded, and otherwise a pointer into parsed, which must therefore
  // outlive its use.
  auto* err = std::get_if<ReplayError>(&parsed);
  // Stops here when the line was wrongly accepted, because the checks below read through the
  // pointer.
  ASSERT_NE(err, nullptr) << GetParam().line;
  EXPECT_EQ(err->line, 3);
  EXPECT_EQ(err->message, GetParam().message);
}

TEST(ReplayMessages, PrintableEscapesEveryByteOutsidePrintableAsciiAndCutsShort) {
  EXPECT_EQ(platform::printable("plain text: 1 2"), "plain text: 1 2");
  // The length is passed because the text contains a zero byte, at which a plain C string would
  // end. The ten bytes include four that must be escaped, as two hex digits each; the printable
  // "[31m" after the escape byte stays as it is.
  EXPECT_EQ(platform::printable(std::string("a\0b\x1b[31m\n\xff", 10)),
            "a\\x00b\\x1b[31m\\x0a\\xff");
  // With no limit given the text is cut after 160 characters and "..." is added on top, making
  // 163.
  EXPECT_EQ(platform::printable(std::string(500, 'x')), std::string(160, 'x') + "...");
  // The limit can be set by the caller and does not count the dots: 3 keeps "abc".
  EXPECT_EQ(platform::printable("abcdef", 3), "abc...");
}

// The message depends on how far the parser gets. "drag 1 2 3" fails as half a point, "drag 1 2"
// as a missing one, and in "drag 1 2 3 4 5 6" the 5 is taken as the count, leaving 6 over. nan and
// inf are refused as seconds, while 1e300 is a number and gets the message for being too long.
// Commands and host methods are matched with their case, so "Wait" and "openUrl" are unknown. A
// comment is removed before the text of expect log is looked for, so one alone leaves nothing.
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
        Malformed{"wait 1e300", "wait is too long: 1e300"},
        Malformed{"frames", "frames needs a count"},
        Malformed{"frames 1.5", "frames needs a count"},
        Malformed{"frames -2", "frames needs a count"},
        Malformed{"frames 99999999999", "frames needs a count"},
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
