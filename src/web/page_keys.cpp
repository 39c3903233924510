// Key presses on the page to the characters the game reads.
#include "web/page_keys.h"

#include <span>

#include "machine/keyboard.h"

namespace lapo {

namespace {

struct NamedKey {
  std::string_view name;
  char typed;
};

// The number pad types its own characters whether Num Lock is on or not, so that its digits
// always count as digits.
constexpr NamedKey kNumberPad[] = {
    {"Numpad0", '0'},           {"Numpad1", '1'},        {"Numpad2", '2'},
    {"Numpad3", '3'},           {"Numpad4", '4'},        {"Numpad5", '5'},
    {"Numpad6", '6'},           {"Numpad7", '7'},        {"Numpad8", '8'},
    {"Numpad9", '9'},           {"NumpadDecimal", '.'},  {"NumpadDivide", '/'},
    {"NumpadMultiply", '*'},    {"NumpadSubtract", '-'}, {"NumpadAdd", '+'},
    {"NumpadEnter", kEnterKey},
};

constexpr NamedKey kControlKeys[] = {
    {"Enter", kEnterKey},
    {"Backspace", kBackspaceKey},
    {"Escape", kEscapeKey},
    {"Tab", kTabKey},
};

constexpr int kChordModifiers = kPageCtrl | kPageAlt | kPageMeta;

std::optional<char> findKey(std::span<const NamedKey> keys, std::string_view name) {
  for (const NamedKey& key : keys) {
    if (key.name == name) return key.typed;
  }
  return std::nullopt;
}

}  // namespace

std::optional<char> pageControlCharacter(std::string_view key, std::string_view code,
                                         int modifiers) {
  if ((modifiers & kChordModifiers) != 0) return std::nullopt;
  if (code == "NumpadEnter") return kEnterKey;
  return findKey(kControlKeys, key);
}

std::optional<char> pageKeyCharacter(std::string_view key, std::string_view code, int modifiers) {
  if ((modifiers & kChordModifiers) != 0) return std::nullopt;
  if (const auto control = pageControlCharacter(key, code, modifiers)) return control;
  if (const auto pad = findKey(kNumberPad, code)) return pad;
  // A printable key's name is the character it types, Shift and Caps Lock already applied.
  if (key.size() == 1 && key[0] >= ' ' && key[0] <= '~') return key[0];
  return std::nullopt;
}

}  // namespace lapo
