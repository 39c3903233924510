// What a key press on a modern keyboard types on the old machine: letters, digits and
// punctuation as on a US keyboard, the number pad's digits as digits, the control keys
// Enter, Backspace, Escape and Tab as their one-byte codes, and the arrows, Home, Insert and
// Delete as the codes the old keyboard gave for them.
#pragma once

#include <SDL.h>

#include <optional>

namespace lapo {

// The character a key press types while the game polls, or nothing for a key that types
// none (function keys, a chord with Ctrl, Alt or the logo key).
std::optional<char> typedCharacter(SDL_Keycode key, SDL_Scancode scancode, Uint16 modifiers);

// While a line is typed the characters come as text from the system's input method; only
// the control keys are taken from the key presses.
std::optional<char> controlCharacter(SDL_Keycode key, SDL_Scancode scancode, Uint16 modifiers);

// F1 shows the help over the picture; it types nothing.
bool isHelpKey(SDL_Keycode key, Uint16 modifiers);
// The Pause key stops the game and starts it again.
bool isPauseKey(SDL_Keycode key);

// F11 and Alt+Enter switch between the window and full screen; they type nothing.
bool isFullscreenToggle(SDL_Keycode key, Uint16 modifiers);

// F2 hides and shows what the program draws over the picture (the ghost car); it types nothing.
bool isOverlayToggle(SDL_Keycode key, Uint16 modifiers);

}  // namespace lapo
