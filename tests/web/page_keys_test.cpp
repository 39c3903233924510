// Key presses on the page type what they type in the window.
#include "web/page_keys.h"

#include <gtest/gtest.h>

#include <optional>

#include "machine/keyboard.h"

namespace lapo {
namespace {

struct KeyCase {
  const char* key;
  const char* code;
  int modifiers;
  std::optional<char> polled;   // typed while the game polls
  std::optional<char> control;  // typed while a line is typed
};

const KeyCase kCases[] = {
    {"a", "KeyA", 0, 'a', std::nullopt},
    {"A", "KeyA", kPageShift, 'A', std::nullopt},
    {"1", "Digit1", 0, '1', std::nullopt},
    {"!", "Digit1", kPageShift, '!', std::nullopt},
    {" ", "Space", 0, ' ', std::nullopt},
    {"~", "Backquote", kPageShift, '~', std::nullopt},
    {"Enter", "Enter", 0, kEnterKey, kEnterKey},
    {"Enter", "NumpadEnter", 0, kEnterKey, kEnterKey},
    {"Backspace", "Backspace", 0, kBackspaceKey, kBackspaceKey},
    {"Escape", "Escape", 0, kEscapeKey, kEscapeKey},
    {"Tab", "Tab", 0, kTabKey, kTabKey},
    // The number pad types digits with Num Lock off too, where the browser names it an arrow.
    {"1", "Numpad1", 0, '1', std::nullopt},
    {"End", "Numpad1", 0, '1', std::nullopt},
    {"ArrowLeft", "Numpad4", 0, '4', std::nullopt},
    {"Delete", "NumpadDecimal", 0, '.', std::nullopt},
    {"+", "NumpadAdd", 0, '+', std::nullopt},
    // Keys that type nothing.
    {"ArrowLeft", "ArrowLeft", 0, std::nullopt, std::nullopt},
    {"F5", "F5", 0, std::nullopt, std::nullopt},
    {"Shift", "ShiftLeft", kPageShift, std::nullopt, std::nullopt},
    {"Dead", "Quote", 0, std::nullopt, std::nullopt},
    {"é", "KeyE", 0, std::nullopt, std::nullopt},
    {"r", "KeyR", kPageCtrl, std::nullopt, std::nullopt},
    {"Enter", "Enter", kPageAlt, std::nullopt, std::nullopt},
    {"1", "Numpad1", kPageMeta, std::nullopt, std::nullopt},
};

TEST(PageKeysTest, KeysTypeAsInTheWindow) {
  for (const KeyCase& c : kCases) {
    SCOPED_TRACE(std::string(c.key) + " " + c.code + " " + std::to_string(c.modifiers));
    EXPECT_EQ(pageKeyCharacter(c.key, c.code, c.modifiers), c.polled);
    EXPECT_EQ(pageControlCharacter(c.key, c.code, c.modifiers), c.control);
  }
}

}  // namespace
}  // namespace lapo
