// Key presses to the characters the game reads.
#include "sdl/sdl_keys.h"

#include <gtest/gtest.h>

#include <optional>

namespace lapo {
namespace {

struct KeyCase {
  SDL_Keycode key;
  SDL_Scancode scancode;
  Uint16 modifiers;
  std::optional<char> typed;
};

TEST(TypedCharacter, FollowsTheUsLayoutWithShiftAndCapsLock) {
  const KeyCase cases[] = {
      {SDLK_q, SDL_SCANCODE_Q, KMOD_NONE, 'q'},
      {SDLK_q, SDL_SCANCODE_Q, KMOD_LSHIFT, 'Q'},
      {SDLK_q, SDL_SCANCODE_Q, KMOD_CAPS, 'Q'},
      {SDLK_q, SDL_SCANCODE_Q, KMOD_CAPS | KMOD_RSHIFT, 'q'},
      {SDLK_q, SDL_SCANCODE_Q, KMOD_NUM, 'q'},
      {SDLK_1, SDL_SCANCODE_1, KMOD_NONE, '1'},
      {SDLK_1, SDL_SCANCODE_1, KMOD_SHIFT, '!'},
      {SDLK_1, SDL_SCANCODE_1, KMOD_CAPS, '1'},
      {SDLK_2, SDL_SCANCODE_2, KMOD_LSHIFT, '@'},
      {SDLK_0, SDL_SCANCODE_0, KMOD_LSHIFT, ')'},
      {SDLK_SLASH, SDL_SCANCODE_SLASH, KMOD_LSHIFT, '?'},
      {SDLK_QUOTE, SDL_SCANCODE_APOSTROPHE, KMOD_LSHIFT, '"'},
      {SDLK_SPACE, SDL_SCANCODE_SPACE, KMOD_NONE, ' '},
      // The number pad's digits are digits, with or without Num Lock.
      {SDLK_KP_3, SDL_SCANCODE_KP_3, KMOD_NUM, '3'},
      {SDLK_PAGEDOWN, SDL_SCANCODE_KP_3, KMOD_NONE, '3'},
      {SDLK_KP_1, SDL_SCANCODE_KP_1, KMOD_LSHIFT, '1'},
      {SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, KMOD_NONE, '+'},
      // The control keys as their codes.
      {SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_NONE, '\r'},
      {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KMOD_NONE, '\r'},
      {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, KMOD_NONE, '\b'},
      {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KMOD_NONE, '\x1b'},
      {SDLK_TAB, SDL_SCANCODE_TAB, KMOD_NONE, '\t'},
      // The keys with no character as the old keyboard's codes.
      {SDLK_RIGHT, SDL_SCANCODE_RIGHT, KMOD_NONE, '\x1c'},
      {SDLK_LEFT, SDL_SCANCODE_LEFT, KMOD_NONE, '\x1d'},
      {SDLK_UP, SDL_SCANCODE_UP, KMOD_NONE, '\x1e'},
      {SDLK_DOWN, SDL_SCANCODE_DOWN, KMOD_LSHIFT, '\x1f'},
      {SDLK_HOME, SDL_SCANCODE_HOME, KMOD_NONE, '\x0b'},
      {SDLK_INSERT, SDL_SCANCODE_INSERT, KMOD_NONE, '\x12'},
      {SDLK_DELETE, SDL_SCANCODE_DELETE, KMOD_NONE, '\x7f'},
      // Without Num Lock the number pad's keys come as arrows; they are still its digits.
      {SDLK_LEFT, SDL_SCANCODE_KP_4, KMOD_NONE, '4'},
      {SDLK_HOME, SDL_SCANCODE_KP_7, KMOD_NONE, '7'},
      {SDLK_DELETE, SDL_SCANCODE_KP_PERIOD, KMOD_NONE, '.'},
      // Keys that type nothing: the host's own, the modifiers, chords.
      {SDLK_LEFT, SDL_SCANCODE_LEFT, KMOD_LCTRL, std::nullopt},
      {SDLK_F11, SDL_SCANCODE_F11, KMOD_NONE, std::nullopt},
      {SDLK_PAUSE, SDL_SCANCODE_PAUSE, KMOD_NONE, std::nullopt},
      {SDLK_F1, SDL_SCANCODE_F1, KMOD_NONE, std::nullopt},
      {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT, std::nullopt},
      {SDLK_c, SDL_SCANCODE_C, KMOD_LCTRL, std::nullopt},
      {SDLK_q, SDL_SCANCODE_Q, KMOD_LALT, std::nullopt},
      {SDLK_q, SDL_SCANCODE_Q, KMOD_LGUI, std::nullopt},
  };
  for (const KeyCase& c : cases) {
    EXPECT_EQ(typedCharacter(c.key, c.scancode, c.modifiers), c.typed)
        << SDL_GetKeyName(c.key) << " with modifiers " << c.modifiers;
  }
}

TEST(ControlCharacter, TakesOnlyTheControlKeysWhileALineIsTyped) {
  EXPECT_EQ(controlCharacter(SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_NONE), '\r');
  EXPECT_EQ(controlCharacter(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, KMOD_NONE), '\b');
  EXPECT_EQ(controlCharacter(SDLK_a, SDL_SCANCODE_A, KMOD_NONE), std::nullopt);
  EXPECT_EQ(controlCharacter(SDLK_KP_1, SDL_SCANCODE_KP_1, KMOD_NUM), std::nullopt);
  // The line input has no use for the cursor keys, and Delete must not become a character.
  for (const SDL_Keycode key :
       {SDLK_LEFT, SDLK_RIGHT, SDLK_UP, SDLK_DOWN, SDLK_HOME, SDLK_INSERT, SDLK_DELETE}) {
    EXPECT_EQ(controlCharacter(key, SDL_GetScancodeFromKey(key), KMOD_NONE), std::nullopt)
        << SDL_GetKeyName(key);
  }
  EXPECT_EQ(controlCharacter(SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT), std::nullopt);
}

TEST(HostKeys, F1IsTheHelpAndPauseThePause) {
  EXPECT_TRUE(isHelpKey(SDLK_F1, KMOD_NONE));
  EXPECT_TRUE(isHelpKey(SDLK_F1, KMOD_LSHIFT));
  EXPECT_FALSE(isHelpKey(SDLK_F1, KMOD_LALT));
  EXPECT_FALSE(isHelpKey(SDLK_F2, KMOD_NONE));
  EXPECT_TRUE(isPauseKey(SDLK_PAUSE));
  EXPECT_FALSE(isPauseKey(SDLK_p));
}

TEST(FullscreenToggle, IsF11OrAltEnter) {
  EXPECT_TRUE(isFullscreenToggle(SDLK_F11, KMOD_NONE));
  EXPECT_TRUE(isFullscreenToggle(SDLK_RETURN, KMOD_LALT));
  EXPECT_TRUE(isFullscreenToggle(SDLK_KP_ENTER, KMOD_RALT));
  EXPECT_FALSE(isFullscreenToggle(SDLK_RETURN, KMOD_NONE));
  EXPECT_FALSE(isFullscreenToggle(SDLK_F11, KMOD_LCTRL));
  EXPECT_FALSE(isFullscreenToggle(SDLK_F10, KMOD_NONE));
}

TEST(OverlayToggle, IsF2AloneAndTypesNothing) {
  EXPECT_TRUE(isOverlayToggle(SDLK_F2, KMOD_NONE));
  EXPECT_TRUE(isOverlayToggle(SDLK_F2, KMOD_LSHIFT));
  EXPECT_FALSE(isOverlayToggle(SDLK_F2, KMOD_LCTRL));
  EXPECT_FALSE(isOverlayToggle(SDLK_F1, KMOD_NONE));
  EXPECT_FALSE(isOverlayToggle(SDLK_g, KMOD_NONE));
  EXPECT_FALSE(isFullscreenToggle(SDLK_F2, KMOD_NONE));
  EXPECT_EQ(typedCharacter(SDLK_F2, SDL_SCANCODE_F2, KMOD_NONE), std::nullopt);
}

}  // namespace
}  // namespace lapo
