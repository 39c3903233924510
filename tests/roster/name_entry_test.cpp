// The name entry rules of the registration screen, on typed lines of Shift-JIS bytes.
#include "roster/name_entry.h"

#include <gtest/gtest.h>

namespace lapo {
namespace {

struct Case {
  const char* why;
  std::string_view typed;
  std::optional<std::string_view> name;  // nothing: the entry is refused
};

constexpr std::optional<std::string_view> kRefused = std::nullopt;

// Shift-JIS: "\x81\x40" full-width space, "\x81\x43" full-width comma, "\x81\x68" full-width
// opening quote, "\x83\x40" katakana small a, "\x88\x9F" a kanji, "\x95\x5C" a kanji whose
// second byte is a backslash, "\xB1" half-width katakana a.
const Case kCases[] = {
    {"an empty line is an empty name", "", ""},
    {"a plain word", "Taro", "Taro"},
    {"blanks around a word go", "  Taro  ", "Taro"},
    {"a tab before the word goes", "\t Taro", "Taro"},
    {"full-width spaces around a word go", "\x81\x40Taro\x81\x40\x81\x40", "Taro"},
    {"a line of blanks is an empty name", " \t\x81\x40 ", ""},
    {"blanks inside a word stay", "Ta  ro", "Ta  ro"},
    {"only spaces are cut at the end, not a tab", "Taro\t", "Taro\t"},
    {"a comma refuses a bare name", "a,b", kRefused},
    {"a comma alone refuses", ",", kRefused},
    {"a comma after blanks refuses", "Taro ,", kRefused},
    {"a quote inside a bare name is a character", "Ta\"ro", "Ta\"ro"},
    {"a full-width comma is a character",
     "a\x81\x43"
     "b",
     "a\x81\x43"
     "b"},
    {"full-width quotes are characters", "\x81\x68Taro\x81\x68", "\x81\x68Taro\x81\x68"},
    {"quotes keep the blanks", "\"  Taro  \"", "  Taro  "},
    {"blanks before the opening quote go", " \t\"Taro\"", "Taro"},
    {"blanks after the closing quote are allowed", "\"Taro\" \t\x81\x40", "Taro"},
    {"a comma inside quotes belongs to the name", "\"a,b\"", "a,b"},
    {"no closing quote: the name runs to the end", "\"Taro  ", "Taro  "},
    {"empty quotes are an empty name", "\"\"", ""},
    {"text after the closing quote refuses", "\"Taro\" x", kRefused},
    {"a second quote after the closing one refuses", "\"Taro\"\"", kRefused},
    {"a comma after the closing quote refuses", "\"Taro\",", kRefused},
    // The second byte of a two-byte character is never read as a character of its own.
    {"a kanji ending in 81 40 is no full-width space", "Taro\x88\x81\x40", "Taro\x88\x81\x40"},
    {"a kanji starting a line with 81 40 inside is no blank", "\x88\x81\x40X", "\x88\x81\x40X"},
    {"a character with trail 40 is no full-width space", "\x83\x40Taro\x83\x40",
     "\x83\x40Taro\x83\x40"},
    {"a kanji with a backslash byte stays whole", " \x95\x5C ", "\x95\x5C"},
    {"half-width katakana are one byte each", " \xB1\xB1 ", "\xB1\xB1"},
    // A lead byte before a byte that cannot follow it stands alone.
    {"a lone lead byte before a space", "X\x81 ", "X\x81"},
    {"a lone lead byte before a comma", "\x88,", kRefused},
    {"a lone lead byte inside quotes", "\"\x88\"", "\x88"},
    {"the name is not cut here", "ABCDEFGHIJKLMNOPQRSTUVWXY", "ABCDEFGHIJKLMNOPQRSTUVWXY"},
};

TEST(NameEntry, TakesTheNameOrRefusesTheEntry) {
  for (const Case& c : kCases) {
    const std::optional<std::string> name = takeNameItem(c.typed);
    if (!c.name) {
      EXPECT_FALSE(name.has_value()) << c.why << ": took \"" << name.value_or("") << "\"";
    } else {
      ASSERT_TRUE(name.has_value()) << c.why << ": refused";
      EXPECT_EQ(*name, *c.name) << c.why;
    }
  }
}

}  // namespace
}  // namespace lapo
