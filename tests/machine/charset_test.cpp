// Shift-JIS conversions: the screen texts and names go through these both ways, and a broken
// byte must never stop the dumps.
#include "machine/charset.h"

#include <gtest/gtest.h>

#include <string>

namespace lapo {
namespace {

struct Pair {
  const char* utf8;
  const char* sjis;
};

// Shift-JIS codes worked out from the JIS X 0208 row and cell of each character.
constexpr Pair kPairs[] = {
    {"LAPO 123", "LAPO 123"},
    {"ｺｰｽ", "\xBA\xB0\xBD"},                           // half-width katakana, one byte each
    {"ｱﾝ", "\xB1\xDD"},                                // both ends of the kana range
    {"ＬＡＰＯ", "\x82\x6B\x82\x60\x82\x6F\x82\x6E"},  // row 3
    {"あん", "\x82\xA0\x82\xF1"},                      // row 4
    {"コース", "\x83\x52\x81\x5B\x83\x58"},            // rows 5 and 1
    {"漢字", "\x8A\xBF\x8E\x9A"},                      // level 1 kanji
    {"登録", "\x93\x6F\x98\x5E"},                      // a trail byte below 0x80
    {"〃　", "\x81\x56\x81\x40"},                      // the ditto mark, full-width space
    {"A漢ｱB",
     "A\x8A\xBF\xB1"
     "B"},  // one- and two-byte mixed
};

TEST(CharsetTest, ConvertsBothWays) {
  for (const Pair& pair : kPairs) {
    SCOPED_TRACE(pair.utf8);
    EXPECT_EQ(toShiftJis(pair.utf8), pair.sjis);
    EXPECT_EQ(tryToShiftJis(pair.utf8), std::optional<std::string>(pair.sjis));
    EXPECT_EQ(toShiftJisDropping(pair.utf8), pair.sjis);
    EXPECT_EQ(toShiftJisReplacing(pair.utf8, '?'), pair.sjis);
    EXPECT_EQ(fromShiftJis(pair.sjis), pair.utf8);
  }
}

TEST(CharsetTest, ZeroBytesPassThrough) {
  const std::string sjis("A\0B", 3);
  EXPECT_EQ(fromShiftJis(sjis), sjis);
  EXPECT_EQ(toShiftJis(sjis), sjis);
}

TEST(CharsetTest, UndecodableBytesBecomeReplacementCharacters) {
  const Pair cases[] = {
      {"\xEF\xBF\xBD", "\x80"},
      {"\xEF\xBF\xBD", "\xA0"},
      {"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD", "\xFD\xFE\xFF"},
      {"A\xEF\xBF\xBD", "A\x81"},    // a lead byte cut off at the end
      {"\xEF\xBF\xBD A", "\x81 A"},  // a lead byte before a byte that is no trail
      {"\xEF\xBF\xBD"
       "B",
       "\x85\x40"
       "B"},  // a well-formed pair with no character: one mark
      {"\xE3\x81\x82\xEF\xBF\xBD\xE3\x81\x82", "\x82\xA0\xFF\x82\xA0"},
  };
  for (const Pair& pair : cases) {
    SCOPED_TRACE(pair.sjis);
    EXPECT_EQ(fromShiftJis(pair.sjis), pair.utf8);
  }
}

// Every pair of bytes, run together: what comes out is replacement marks and characters of
// the screen's set, nothing else.
TEST(CharsetTest, AnyBytesDecodeToCharactersOfTheSet) {
  std::string all;
  for (int first = 0; first < 256; ++first) {
    for (int second = 0; second < 256; ++second) {
      all += static_cast<char>(first);
      all += static_cast<char>(second);
    }
  }
  const std::string utf8 = fromShiftJis(all);
  const std::string_view mark = "\xEF\xBF\xBD";
  std::string characters;
  std::size_t marks = 0;
  std::size_t from = 0;
  for (std::size_t at; (at = utf8.find(mark, from)) != std::string::npos; from = at + mark.size()) {
    characters.append(utf8, from, at - from);
    ++marks;
  }
  characters.append(utf8, from);
  EXPECT_GT(marks, 0u);
  EXPECT_TRUE(tryToShiftJis(characters).has_value());
  EXPECT_EQ(fromShiftJis(""), "");
}

TEST(CharsetTest, CharacterWithoutShiftJisFormIsRefusedOrDropped) {
  const char* const emoji =
      "A\xF0\x9F\x98\x80"
      "B";  // U+1F600
  EXPECT_THROW(toShiftJis(emoji), CharsetError);
  EXPECT_EQ(tryToShiftJis(emoji), std::nullopt);
  EXPECT_EQ(toShiftJisDropping(emoji), "AB");
  EXPECT_EQ(toShiftJisDropping("\xF0\x9F\x98\x80\xE2\x82\xAC"), "");  // the euro is not in CP932
}

TEST(CharsetTest, MalformedUtf8IsRefusedOrDropped) {
  EXPECT_THROW(toShiftJis("A\xFF"
                          "B"),
               CharsetError);
  EXPECT_EQ(toShiftJisDropping("A\xFF"
                               "B"),
            "AB");
  EXPECT_EQ(toShiftJisDropping("A\xE3\x81"), "A");  // cut off inside a character
  EXPECT_EQ(tryToShiftJis("\xE3\x81"), std::nullopt);
}

// A path on the screen keeps one mark for each character the screen cannot show, whatever its
// length in UTF-8, and the characters it can show around it.
TEST(CharsetTest, CharacterWithoutShiftJisFormBecomesTheMark) {
  struct Case {
    const char* what;
    const char* utf8;
    const char* sjis;
  };
  const Case cases[] = {
      {"two bytes (e acute)", "caf\xC3\xA9\\lapo.dat", "caf?\\lapo.dat"},
      {"three bytes (the euro)",
       "\xE2\x82\xAC"
       "5",
       "?5"},
      {"four bytes (an emoji) beside a kanji", "\xF0\x9F\x98\x80\xE6\xBC\xA2", "?\x8A\xBF"},
      {"two in a row", "\xC3\xA9\xC3\xA8", "??"},
      {"a stray byte",
       "A\xFF"
       "B",
       "A?B"},
      {"cut off inside a character", "A\xE3\x81", "A?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(toShiftJisReplacing(c.utf8, '?'), c.sjis);
  }
  EXPECT_EQ(toShiftJisReplacing("\xC3\xA9", '*'), "*");
}

TEST(CharsetTest, ErrorNamesTheCharacter) {
  try {
    toShiftJis("ok \xF0\x9F\x98\x80");
    FAIL() << "no error";
  } catch (const CharsetError& error) {
    EXPECT_NE(std::string(error.what()).find("\xF0\x9F\x98\x80"), std::string::npos);
  }
}

TEST(CharsetTest, ByteClasses) {
  struct Case {
    std::uint8_t byte;
    bool lead;
    bool trail;
  };
  const Case cases[] = {
      {0x00, false, false}, {0x3F, false, false}, {0x40, false, true},  {0x7E, false, true},
      {0x7F, false, false}, {0x80, false, true},  {0x81, true, true},   {0x9F, true, true},
      {0xA0, false, true},  {0xA1, false, true},  {0xDF, false, true},  {0xE0, true, true},
      {0xFC, true, true},   {0xFD, false, false}, {0xFF, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.byte));
    EXPECT_EQ(isLeadByte(c.byte), c.lead);
    EXPECT_EQ(isTrailByte(c.byte), c.trail);
  }
}

TEST(CharsetTest, CharacterLength) {
  const std::string text = "A\x82\xA0\xB1\x82 \x82";
  EXPECT_EQ(charLength(text, 0), 1);  // ASCII
  EXPECT_EQ(charLength(text, 1), 2);  // a pair
  EXPECT_EQ(charLength(text, 3), 1);  // half-width kana is never a lead
  EXPECT_EQ(charLength(text, 4), 1);  // a lead before a space stands alone
  EXPECT_EQ(charLength(text, 6), 1);  // a lead at the very end
  EXPECT_EQ(charLength(text, 7), 0);  // past the end
  EXPECT_EQ(charLength("\x82"
                       "A",
                       0),
            2);  // 'A' is a valid trail byte
}

}  // namespace
}  // namespace lapo
