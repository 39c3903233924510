// What a key press on the page types on the old machine, as in the window: letters, digits and
// punctuation as the keyboard types them, the number pad's digits as digits, and Enter,
// Backspace, Escape and Tab as their one-byte codes. The page hands over each key press as the
// browser names it: the character or key name (KeyboardEvent.key) and the physical key
// (KeyboardEvent.code).
#pragma once

#include <optional>
#include <string_view>

namespace lapo {

// Modifier bits as the page sends them with each key press.
inline constexpr int kPageShift = 1;
inline constexpr int kPageCtrl = 2;
inline constexpr int kPageAlt = 4;
inline constexpr int kPageMeta = 8;

// The character a key press types while the game polls, or nothing for a key that types none
// (arrows, function keys, a chord with Ctrl, Alt or the logo key).
std::optional<char> pageKeyCharacter(std::string_view key, std::string_view code, int modifiers);

// While a line is typed the characters come as text from the browser's input method; only the
// control keys are taken from the key presses.
std::optional<char> pageControlCharacter(std::string_view key, std::string_view code,
                                         int modifiers);

}  // namespace lapo
