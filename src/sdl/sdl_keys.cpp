// Key presses to the characters the game reads.
#include "sdl/sdl_keys.h"

#include "machine/keyboard.h"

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
  char typed;
};

// The number pad types its own characters whether Num Lock is on or not, so that its digits
// always count as digits.
constexpr PadKey kNumberPad[] = {
    {SDL_SCANCODE_KP_0, '0'},        {SDL_SCANCODE_KP_1, '1'},
    {SDL_SCANCODE_KP_2, '2'},        {SDL_SCANCODE_KP_3, '3'},
    {SDL_SCANCODE_KP_4, '4'},        {SDL_SCANCODE_KP_5, '5'},
    {SDL_SCANCODE_KP_6, '6'},        {SDL_SCANCODE_KP_7, '7'},
    {SDL_SCANCODE_KP_8, '8'},        {SDL_SCANCODE_KP_9, '9'},
    {SDL_SCANCODE_KP_PERIOD, '.'},   {SDL_SCANCODE_KP_DIVIDE, '/'},
    {SDL_SCANCODE_KP_MULTIPLY, '*'}, {SDL_SCANCODE_KP_MINUS, '-'},
    {SDL_SCANCODE_KP_PLUS, '+'},     {SDL_SCANCODE_KP_ENTER, kEnterKey},
};

struct ControlKey {
  SDL_Keycode key;
  char code;
};

constexpr ControlKey kControlKeys[] = {
    {SDLK_RETURN, kEnterKey},        {SDLK_RETURN2, kEnterKey}, {SDLK_KP_ENTER, kEnterKey},
    {SDLK_BACKSPACE, kBackspaceKey}, {SDLK_ESCAPE, kEscapeKey}, {SDLK_TAB, kTabKey},
};

// Keys the menus and the race read as their codes; the line input takes only the ones above.
constexpr ControlKey kCursorKeys[] = {
    {SDLK_RIGHT, kRightKey},   {SDLK_LEFT, kLeftKey}, {SDLK_UP, kUpKey},
    {SDLK_DOWN, kDownKey},     {SDLK_HOME, kHomeKey}, {SDLK_INSERT, kInsertKey},
    {SDLK_DELETE, kDeleteKey},
};

constexpr Uint16 kChordModifiers = KMOD_CTRL | KMOD_ALT | KMOD_GUI;

bool shiftHeld(Uint16 modifiers) {
  return (modifiers & KMOD_SHIFT) != 0;
}

std::optional<char> numberPadCharacter(SDL_Scancode scancode) {
  for (const PadKey& pad : kNumberPad) {
    if (pad.scancode == scancode) return pad.typed;
  }
  return std::nullopt;
}

char withShift(char plain, Uint16 modifiers) {
  if (plain >= 'a' && plain <= 'z') {
    const bool upper = shiftHeld(modifiers) != ((modifiers & KMOD_CAPS) != 0);
    return upper ? static_cast<char>(plain - 'a' + 'A') : plain;
  }
  if (!shiftHeld(modifiers)) return plain;
  for (const ShiftedKey& key : kUsShifted) {
    if (key.plain == plain) return key.shifted;
  }
  return plain;
}

template <std::size_t N>
std::optional<char> codeIn(const ControlKey (&table)[N], SDL_Keycode key) {
  for (const ControlKey& control : table) {
    if (control.key == key) return control.code;
  }
  return std::nullopt;
}

}  // namespace

std::optional<char> controlCharacter(SDL_Keycode key, SDL_Scancode /*scancode*/, Uint16 modifiers) {
  if ((modifiers & kChordModifiers) != 0) return std::nullopt;
  return codeIn(kControlKeys, key);
}

std::optional<char> typedCharacter(SDL_Keycode key, SDL_Scancode scancode, Uint16 modifiers) {
  if ((modifiers & kChordModifiers) != 0) return std::nullopt;
  // The number pad first: without Num Lock its 4 comes as a left arrow, and is still a 4.
  if (const auto pad = numberPadCharacter(scancode)) return pad;
  if (const auto control = controlCharacter(key, scancode, modifiers)) return control;
  if (const auto cursor = codeIn(kCursorKeys, key)) return cursor;
  // The key codes of printable keys are their characters on the keyboard's own layout.
  if (key >= ' ' && key <= '~') return withShift(static_cast<char>(key), modifiers);
  return std::nullopt;
}

bool isHelpKey(SDL_Keycode key, Uint16 modifiers) {
  return key == SDLK_F1 && (modifiers & kChordModifiers) == 0;
}

bool isPauseKey(SDL_Keycode key) {
  return key == SDLK_PAUSE;
}

bool isFullscreenToggle(SDL_Keycode key, Uint16 modifiers) {
  if (key == SDLK_F11) return (modifiers & kChordModifiers) == 0;
  const bool enter = key == SDLK_RETURN || key == SDLK_KP_ENTER;
  return enter && (modifiers & KMOD_ALT) != 0;
}

bool isOverlayToggle(SDL_Keycode key, Uint16 modifiers) {
  return key == SDLK_F2 && (modifiers & kChordModifiers) == 0;
}

}  // namespace lapo
