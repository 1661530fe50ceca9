// The property-list reader on good lists, damaged lists and the inputs the
// fuzzer found: a bad list gives nothing, never a crash or a wrong value.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/assets/Plist.h"

using namespace eng;
using namespace std::string_literals;

namespace {

// The length is passed along with the pointer, so a NUL among the bytes reaches the reader instead
// of ending the input.
std::optional<PlistValue> read(const std::string& bytes) {
  return readPlistMemory(bytes.data(), bytes.size());
}

// Puts a sound declaration, document type and root around the body, so that a case built with it
// differs from a good list only in the body it gives.
std::string wrap(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
         "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n<plist version=\"1.0\">" +
         body + "</plist>\n";
}

TEST(PlistReader, ReadsEveryValueKindWeShip) {
  const auto v = read(wrap(R"(<dict>
    <!-- a comment between keys -->
    <key>int</key><integer>-42</integer>
    <key>hex</key><integer>0x10</integer>
    <key>real</key><real> 2.5e1 </real>
    <key>yes</key><true/>
    <key>no</key><false/>
    <key>text</key><string>a &lt;b&gt; &amp; &quot;c&quot; &apos;d&apos; &#233; &#x1F404;</string>
    <key>cdata</key><string><![CDATA[<raw & kept>]]></string>
    <key>empty</key><string/>
    <key>list</key><array><integer>1</integer><dict/><array/></array>
    <key>date</key><date>2026-12-24T18:00:00Z</date>
  </dict>)"));
  // The later lines dereference what find returns, so the test has to stop here if there is no
  // dictionary.
  ASSERT_TRUE(v && v->dict());
  EXPECT_EQ(v->find("int")->number(), -42);
  EXPECT_EQ(v->find("hex")->number(), 16);
  // The spaces around the number in the list are ignored, and the exponent is read: 2.5e1 is 25.
  EXPECT_EQ(v->find("real")->number(), 25);
  EXPECT_EQ(v->find("yes")->number(), 1);
  // A false gives 0 even with 7 passed in, so it isn't mistaken for a missing value.
  EXPECT_EQ(v->find("no")->number(7), 0);
  // Named, decimal and hexadecimal references are replaced, and characters beyond ASCII come out
  // as UTF-8: 233 takes two bytes, 0x1F404 four.
  EXPECT_EQ(*v->find("text")->string(), "a <b> & \"c\" 'd' \xC3\xA9 \xF0\x9F\x90\x84");
  // Inside CDATA the angle brackets and the ampersand are plain text and are not parsed.
  EXPECT_EQ(*v->find("cdata")->string(), "<raw & kept>");
  EXPECT_EQ(*v->find("empty")->string(), "");
  ASSERT_TRUE(v->find("list")->array());
  // The empty dictionary and the empty array count as elements, so positions in the list don't
  // shift.
  ASSERT_EQ(v->find("list")->array()->size(), 3u);
  EXPECT_TRUE(v->find("list")->array()->at(1).dict());
  // Dates have no kind of their own here: they are handed on as the text between the tags.
  EXPECT_EQ(*v->find("date")->string(), "2026-12-24T18:00:00Z");
  EXPECT_EQ(v->find("absent"), nullptr);
}

TEST(PlistReader, RepeatedKeyKeepsTheLast) {
  const auto v =
      read(wrap("<dict><key>a</key><integer>1</integer><key>a</key><integer>2</integer></dict>"));
  ASSERT_TRUE(v);
  EXPECT_EQ(v->find("a")->number(), 2);
}

// The first number is about 1e23, while a signed 64-bit integer ends near 9.2e18. A reader that
// clamped or wrapped would fall far below the 9e22 asked for.
TEST(PlistReader, IntegersBeyondSixtyFourBitsKeepTheirMagnitude) {
  const auto v =
      read(wrap("<array><integer>99999999999999999999999</integer><integer>-9223372036854775808</"
                "integer></array>"));
  ASSERT_TRUE(v && v->array());
  EXPECT_GT(v->array()->at(0).number(), 9e22);
  // The lowest 64-bit integer is a power of two, so a double holds it exactly and the comparison
  // can be strict.
  EXPECT_EQ(v->array()->at(1).number(), -9223372036854775808.0);
}

// The bytes are a std::string because some cases contain NULs, which a plain C string would cut
// short; the s suffix on those literals keeps their full length.
struct Damaged {
  const char* what;
  std::string bytes;
};

TEST(PlistReader, DamagedListsGiveNothing) {
  // A hundred arrays, each properly closed, so the depth is the only thing wrong with this list.
  std::string nested;
  for (int i = 0; i < 100; ++i) nested += "<array>";
  for (int i = 0; i < 100; ++i) nested += "</array>";
  // The entity cases sit on the borders of Unicode: the last code point is 0x10FFFF, so 0x110000
  // is one too far, and 0xD800 is the first surrogate, which is no character by itself. A list is
  // refused whole, so a caller never receives the part read before the damage.
  const Damaged cases[] = {
      {"empty", ""},
      {"binary with a NUL in a UTF-8 key", ("bplist00\xd2\x01\x02\x03\x04\x53\x61\x00\x62\x5f\x10"
                                            "\x0f\x74\x65\x78\x74\x75\x72\x65\x46\x69"
                                            "\x6c\x65\x4e\x61\x6d\x65\x10\x01\x55\x78\x2e\x70\x6e"
                                            "\x67\x08\x0d\x11\x23\x25\x00\x00\x00\x00"
                                            "\x00\x00\x01\x01\x00\x00\x00\x00\x00\x00\x00\x05\x00"
                                            "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
                                            "\x00\x00\x00\x00\x2b"s)},
      {"binary with a NUL in a UTF-16 key",
       ("bplist00\xd2\x01\x02\x03\x04\x5c\x6d\x61\x78\x50\x61\x72\x74\x69\x63\x6c\x65\x73\x63\x00"
        "\xe9"
        "\x00\x00\x00\xe9\x10\x05\x10\x01\x08\x0d\x1a\x21\x23\x00\x00\x00\x00\x00\x00\x01\x01\x00"
        "\x00"
        "\x00\x00\x00\x00\x00\x05\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x25"s)},
      {"NUL inside an XML key", wrap("<dict><key>a\0b</key><integer>1</integer></dict>"s)},
      {"cut inside a key", wrap("<dict><key>maxPar").substr(0, 150)},
      {"cut after the root", "<?xml version=\"1.0\"?><plist><dict><key>a</key>"},
      {"unterminated comment", "<!-- <plist><dict/></plist>"},
      // Found by the fuzzer: a comment left open inside a dictionary read past the end.
      {"unterminated comment inside a dict", wrap("<dict><key>a</key><true/><!-- no end")},
      {"unterminated comment after the root", wrap("<dict/>") + "<!-- no end"},
      {"unterminated declaration", "<?xml version=\"1.0\""},
      {"value without a key", wrap("<dict><integer>1</integer></dict>")},
      {"key without a value", wrap("<dict><key>a</key></dict>")},
      {"mismatched close", wrap("<dict></array>")},
      {"unknown element", wrap("<dict><key>a</key><float>1</float></dict>")},
      {"not a number", wrap("<integer>twelve</integer>")},
      {"empty number", wrap("<real></real>")},
      {"text inside true", wrap("<true>yes</true>")},
      {"unknown entity", wrap("<string>&bogus;</string>")},
      {"entity zero", wrap("<string>&#0;</string>")},
      {"entity past Unicode", wrap("<string>&#x110000;</string>")},
      {"surrogate entity", wrap("<string>&#xD800;</string>")},
      {"negative entity", wrap("<string>&#-65;</string>")},
      {"unterminated entity", wrap("<string>&amp</string>")},
      {"unterminated CDATA", wrap("<string><![CDATA[abc</string>")},
      {"unterminated attribute", "<plist version=\"1.0><dict/></plist>"},
      {"trailing garbage", wrap("<dict/>") + "<dict/>"},
      {"wrong root", "<?xml version=\"1.0\"?><dict/>"},
      {"nested past the depth limit", wrap(nested)},
  };
  // The reader is called on each case even after a failure, and the label tells which one was
  // wrongly accepted.
  for (const auto& c : cases) EXPECT_FALSE(read(c.bytes).has_value()) << c.what;
}

// An empty root reads successfully but holds no dictionary, unlike a damaged list, which gives no
// value at all. Callers therefore have to check both the optional and dict().
TEST(PlistReader, EmptyRootAndByteOrderMarkAreFine) {
  const auto empty = read("<plist version=\"1.0\"/>");
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->dict(), nullptr);
  // The three bytes of a UTF-8 byte order mark may stand before the declaration.
  const auto bom = read("\xEF\xBB\xBF" + wrap("<dict/>"));
  ASSERT_TRUE(bom && bom->dict());
}

// 1e400 is past the largest double, about 1.8e308, and becomes infinity instead of an error. Code
// that uses these numbers must check them for being finite itself.
TEST(PlistReader, NonFiniteNumbersReadAsTheyAreForTheLoadersToRefuse) {
  const auto v = read(wrap("<array><real>nan</real><real>inf</real><real>1e400</real></array>"));
  ASSERT_TRUE(v && v->array());
  EXPECT_TRUE(std::isnan(v->array()->at(0).number()));
  EXPECT_TRUE(std::isinf(v->array()->at(1).number()));
  EXPECT_TRUE(std::isinf(v->array()->at(2).number()));
}

}  // namespace
