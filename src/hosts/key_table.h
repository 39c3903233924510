// The keys of a modern keyboard by name, whatever the toolkit that reports them, and what each
// types on the old machine: letters, digits and punctuation as typed, the number pad's digits
// as digits, Enter, Backspace, Escape and Tab as their one-byte codes, and the arrows, Home,
// Insert and Delete as the codes the old keyboard gave for them. The window maps its scancodes
// to these names and the page the browser's; the numbers reach the page's script at build time.
#pragma once

#include <optional>
#include <utility>

namespace lapo {

enum class KeyName : int {
  kOther = 0,  // a key of no use to the game (a modifier, F5, a dead key)
  kCharacter,  // a key that types the character that comes with it
  kEnter,
  kBackspace,
  kEscape,
  kTab,
  kRight,
  kLeft,
  kUp,
  kDown,
  kHome,
  kInsert,
  kDelete,
  kHelp,        // F1
  kOverlays,    // F2
  kFullscreen,  // F11
  kKeys,        // F3
  kPause,
  // The number pad's keys, whether Num Lock is on or not.
  kPad0,
  kPad1,
  kPad2,
  kPad3,
  kPad4,
  kPad5,
  kPad6,
  kPad7,
  kPad8,
  kPad9,
  kPadPeriod,
  kPadDivide,
  kPadMultiply,
  kPadMinus,
  kPadPlus,
  kPadEnter,
};

// Each name as the page's script and the tests' tables write it.
inline constexpr std::pair<const char*, KeyName> kKeyNames[] = {
    {"Other", KeyName::kOther},
    {"Character", KeyName::kCharacter},
    {"Enter", KeyName::kEnter},
    {"Backspace", KeyName::kBackspace},
    {"Escape", KeyName::kEscape},
    {"Tab", KeyName::kTab},
    {"Right", KeyName::kRight},
    {"Left", KeyName::kLeft},
    {"Up", KeyName::kUp},
    {"Down", KeyName::kDown},
    {"Home", KeyName::kHome},
    {"Insert", KeyName::kInsert},
    {"Delete", KeyName::kDelete},
    {"Help", KeyName::kHelp},
    {"Overlays", KeyName::kOverlays},
    {"Fullscreen", KeyName::kFullscreen},
    {"Keys", KeyName::kKeys},
    {"Pause", KeyName::kPause},
    {"Pad0", KeyName::kPad0},
    {"Pad1", KeyName::kPad1},
    {"Pad2", KeyName::kPad2},
    {"Pad3", KeyName::kPad3},
    {"Pad4", KeyName::kPad4},
    {"Pad5", KeyName::kPad5},
    {"Pad6", KeyName::kPad6},
    {"Pad7", KeyName::kPad7},
    {"Pad8", KeyName::kPad8},
    {"Pad9", KeyName::kPad9},
    {"PadPeriod", KeyName::kPadPeriod},
    {"PadDivide", KeyName::kPadDivide},
    {"PadMultiply", KeyName::kPadMultiply},
    {"PadMinus", KeyName::kPadMinus},
    {"PadPlus", KeyName::kPadPlus},
    {"PadEnter", KeyName::kPadEnter},
};

// Modifier bits held with a key press.
inline constexpr int kShiftHeld = 1;
inline constexpr int kCtrlHeld = 2;
inline constexpr int kAltHeld = 4;
inline constexpr int kMetaHeld = 8;  // the logo key
// Not a key held but a lock: Caps Lock is on.
inline constexpr int kCapsLockOn = 16;

struct KeyPress {
  KeyName name = KeyName::kOther;
  char character = 0;  // with kCharacter: what the key types, Shift and Caps Lock applied
  int modifiers = 0;
  bool repeat = false;  // the key is held and repeats
};

// The character a key press types while the game polls, or nothing for a key that types none
// (function keys, the modifiers, a chord with Ctrl, Alt or the logo key).
std::optional<char> typedCharacter(const KeyPress& key);
// While a line is typed the characters come as text from the input method; only the control
// keys are taken from the key presses.
std::optional<char> controlCharacter(const KeyPress& key);

// The host's own keys, which type nothing: F1 the help, Pause the pause, F11 and Alt+Enter full
// screen, F2 what the program draws over the picture (the ghost car), F3 the Keys screen.
bool isHelpKey(const KeyPress& key);
bool isPauseKey(const KeyPress& key);
bool isFullscreenToggle(const KeyPress& key);
bool isOverlayToggle(const KeyPress& key);
bool isKeysScreenKey(const KeyPress& key);

}  // namespace lapo
