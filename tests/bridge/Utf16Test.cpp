/*
 * Pins how bridge::utf16FromUtf8 turns well-formed, malformed and NUL-holding UTF-8 into UTF-16.
 */
#include <gtest/gtest.h>

#include "bridge/Utf16.h"

namespace {

// A sequence that is broken as a whole costs one U+FFFD, not one a byte: ED A0 80 gives one, while
// FF and FE cannot start a sequence and give one each. The byte after a cut sequence must survive,
// like the z in E2 82 z.
TEST(Utf16FromUtf8, DecodesWellFormedTextAndReplacesEveryBrokenSequenceOnce) {
  struct Case {
    const char* name;
    std::string utf8;
    std::u16string utf16;
  };
  const Case cases[] = {
      {"ascii", "https://a.example/?q=1", u"https://a.example/?q=1"},
      {"empty", "", u""},
      {"two bytes", "\xC3\xA9", u"\u00E9"},
      {"three bytes", "\xE2\x82\xAC", u"\u20AC"},
      {"four bytes become a surrogate pair", "\xF0\x9F\x90\x94", u"\U0001F414"},
      {"highest code point", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
      {"stray continuation", "a\x80z", u"a\uFFFDz"},
      {"truncated at the end", "a\xE2\x82", u"a\uFFFD"},
      {"truncated before ascii", "\xE2\x82z", u"\uFFFDz"},
      {"overlong slash", "\xC0\xAF", u"\uFFFD"},
      {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD"},
      {"past U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD"},
      {"invalid lead byte", "\xFF\xFE", u"\uFFFD\uFFFD"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(bridge::utf16FromUtf8(c.utf8), c.utf16) << c.name;
  }
}

// The explicit length 3 matters: built from the bare literal, both strings would end at the NUL.
TEST(Utf16FromUtf8, KeepsEmbeddedNulCharacters) {
  EXPECT_EQ(bridge::utf16FromUtf8(std::string("a\0b", 3)), std::u16string(u"a\0b", 3));
}

}  // namespace
