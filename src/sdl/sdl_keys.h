// The window's key presses by name: SDL's scancodes and key codes to the toolkit-neutral key
// table (hosts/key_table.h), printable keys as they type on a US keyboard.
#pragma once

#include <SDL.h>

#include "hosts/key_table.h"

namespace lapo {

KeyPress keyPress(SDL_Keycode key, SDL_Scancode scancode, Uint16 modifiers);

}  // namespace lapo
