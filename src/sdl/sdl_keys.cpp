// SDL's keys to the key table's names.
#include "sdl/sdl_keys.h"

#include <span>

namespace lapo {

namespace {

struct ShiftedKey {
  char plain;
  char shifted;
};

// The US keyboard's second characters of the digit row and the punctuation keys.
constexpr ShiftedKey kUsShifted[] = {
    {'1', '!'},  {'2', '@'}, {'3', '#'},  {'4', '$'}, {'5', '%'}, {'6', '^'}, {'7', '&'},
    {'8', '*'},  {'9', '('}, {'0', ')'},  {'-', '_'}, {'=', '+'}, {'[', '{'}, {']', '}'},
    {'\\', '|'}, {';', ':'}, {'\'', '"'}, {',', '<'}, {'.', '>'}, {'/', '?'}, {'`', '~'},
};

struct PadKey {
  SDL_Scancode scancode;
  KeyName name;
};

// Without Num Lock the number pad's 4 comes as a left arrow; its scancode still names it.
constexpr PadKey kNumberPad[] = {
    {SDL_SCANCODE_KP_0, KeyName::kPad0},
    {SDL_SCANCODE_KP_1, KeyName::kPad1},
    {SDL_SCANCODE_KP_2, KeyName::kPad2},
    {SDL_SCANCODE_KP_3, KeyName::kPad3},
    {SDL_SCANCODE_KP_4, KeyName::kPad4},
    {SDL_SCANCODE_KP_5, KeyName::kPad5},
    {SDL_SCANCODE_KP_6, KeyName::kPad6},
    {SDL_SCANCODE_KP_7, KeyName::kPad7},
    {SDL_SCANCODE_KP_8, KeyName::kPad8},
    {SDL_SCANCODE_KP_9, KeyName::kPad9},
    {SDL_SCANCODE_KP_PERIOD, KeyName::kPadPeriod},
    {SDL_SCANCODE_KP_DIVIDE, KeyName::kPadDivide},
    {SDL_SCANCODE_KP_MULTIPLY, KeyName::kPadMultiply},
    {SDL_SCANCODE_KP_MINUS, KeyName::kPadMinus},
    {SDL_SCANCODE_KP_PLUS, KeyName::kPadPlus},
    {SDL_SCANCODE_KP_ENTER, KeyName::kPadEnter},
};

struct NamedKey {
  SDL_Keycode key;
  KeyName name;
};

constexpr NamedKey kNamedKeys[] = {
    {SDLK_RETURN, KeyName::kEnter},
    {SDLK_RETURN2, KeyName::kEnter},
    {SDLK_KP_ENTER, KeyName::kPadEnter},
    {SDLK_BACKSPACE, KeyName::kBackspace},
    {SDLK_ESCAPE, KeyName::kEscape},
    {SDLK_TAB, KeyName::kTab},
    {SDLK_RIGHT, KeyName::kRight},
    {SDLK_LEFT, KeyName::kLeft},
    {SDLK_UP, KeyName::kUp},
    {SDLK_DOWN, KeyName::kDown},
    {SDLK_HOME, KeyName::kHome},
    {SDLK_INSERT, KeyName::kInsert},
    {SDLK_DELETE, KeyName::kDelete},
    {SDLK_F1, KeyName::kHelp},
    {SDLK_F2, KeyName::kOverlays},
    {SDLK_F3, KeyName::kKeys},
    {SDLK_F11, KeyName::kFullscreen},
    {SDLK_PAUSE, KeyName::kPause},
};

int modifierBits(Uint16 modifiers) {
  return ((modifiers & KMOD_SHIFT) != 0 ? kShiftHeld : 0) |
         ((modifiers & KMOD_CTRL) != 0 ? kCtrlHeld : 0) |
         ((modifiers & KMOD_ALT) != 0 ? kAltHeld : 0) |
         ((modifiers & KMOD_GUI) != 0 ? kMetaHeld : 0) |
         ((modifiers & KMOD_CAPS) != 0 ? kCapsLockOn : 0);
}

// The key codes of printable keys are their characters on the keyboard's own layout, unshifted.
char withShift(char plain, Uint16 modifiers) {
  const bool shift = (modifiers & KMOD_SHIFT) != 0;
  if (plain >= 'a' && plain <= 'z') {
    const bool upper = shift != ((modifiers & KMOD_CAPS) != 0);
    return upper ? static_cast<char>(plain - 'a' + 'A') : plain;
  }
  if (!shift) return plain;
  for (const ShiftedKey& key : kUsShifted) {
    if (key.plain == plain) return key.shifted;
  }
  return plain;
}

}  // namespace

KeyPress keyPress(SDL_Keycode key, SDL_Scancode scancode, Uint16 modifiers) {
  KeyPress press;
  press.modifiers = modifierBits(modifiers);
  for (const PadKey& pad : kNumberPad) {
    if (pad.scancode == scancode) {
      press.name = pad.name;
      return press;
    }
  }
  for (const NamedKey& named : kNamedKeys) {
    if (named.key == key) {
      press.name = named.name;
      return press;
    }
  }
  if (key >= ' ' && key <= '~') {
    press.name = KeyName::kCharacter;
    press.character = withShift(static_cast<char>(key), modifiers);
  }
  return press;
}

}  // namespace lapo
