// Named keys to the characters the game reads.
#include "hosts/key_table.h"

#include <span>

#include "machine/keyboard.h"

namespace lapo {

namespace {

struct KeyCode {
  KeyName name;
  char code;
};

constexpr KeyCode kControlKeys[] = {
    {KeyName::kEnter, kEnterKey},
    {KeyName::kPadEnter, kEnterKey},
    {KeyName::kBackspace, kBackspaceKey},
    {KeyName::kEscape, kEscapeKey},
    {KeyName::kTab, kTabKey},
};

// Keys the menus and the race read as their codes; the line input takes only the ones above.
constexpr KeyCode kCursorKeys[] = {
    {KeyName::kRight, kRightKey},   {KeyName::kLeft, kLeftKey}, {KeyName::kUp, kUpKey},
    {KeyName::kDown, kDownKey},     {KeyName::kHome, kHomeKey}, {KeyName::kInsert, kInsertKey},
    {KeyName::kDelete, kDeleteKey},
};

// The number pad types its own characters, so that its digits always count as digits.
constexpr KeyCode kNumberPad[] = {
    {KeyName::kPad0, '0'},        {KeyName::kPad1, '1'},      {KeyName::kPad2, '2'},
    {KeyName::kPad3, '3'},        {KeyName::kPad4, '4'},      {KeyName::kPad5, '5'},
    {KeyName::kPad6, '6'},        {KeyName::kPad7, '7'},      {KeyName::kPad8, '8'},
    {KeyName::kPad9, '9'},        {KeyName::kPadPeriod, '.'}, {KeyName::kPadDivide, '/'},
    {KeyName::kPadMultiply, '*'}, {KeyName::kPadMinus, '-'},  {KeyName::kPadPlus, '+'},
};

constexpr int kChordModifiers = kCtrlHeld | kAltHeld | kMetaHeld;

bool chord(const KeyPress& key) {
  return (key.modifiers & kChordModifiers) != 0;
}

std::optional<char> codeIn(std::span<const KeyCode> table, KeyName name) {
  for (const KeyCode& entry : table) {
    if (entry.name == name) return entry.code;
  }
  return std::nullopt;
}

}  // namespace

std::optional<char> controlCharacter(const KeyPress& key) {
  if (chord(key)) return std::nullopt;
  return codeIn(kControlKeys, key.name);
}

std::optional<char> typedCharacter(const KeyPress& key) {
  if (chord(key)) return std::nullopt;
  if (const auto pad = codeIn(kNumberPad, key.name)) return pad;
  if (const auto control = codeIn(kControlKeys, key.name)) return control;
  if (const auto cursor = codeIn(kCursorKeys, key.name)) return cursor;
  const bool printable = key.character >= ' ' && key.character <= '~';
  if (key.name == KeyName::kCharacter && printable) return key.character;
  return std::nullopt;
}

bool isHelpKey(const KeyPress& key) {
  return key.name == KeyName::kHelp && !chord(key);
}

bool isPauseKey(const KeyPress& key) {
  return key.name == KeyName::kPause;
}

bool isFullscreenToggle(const KeyPress& key) {
  if (key.name == KeyName::kFullscreen) return !chord(key);
  const bool enter = key.name == KeyName::kEnter || key.name == KeyName::kPadEnter;
  return enter && (key.modifiers & kAltHeld) != 0;
}

bool isOverlayToggle(const KeyPress& key) {
  return key.name == KeyName::kOverlays && !chord(key);
}

bool isKeysScreenKey(const KeyPress& key) {
  return key.name == KeyName::kKeys && !chord(key);
}

}  // namespace lapo
