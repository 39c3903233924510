// The window host on SDL's dummy video driver: key presses and typed text into the key
// buffer, the window's close button as a quit request, and presents only when the screen
// changed.
#include "sdl/sdl_host.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "machine/charset.h"
#include "machine/compose.h"
#include "overlays/typing_overlay.h"
#include "sdl/sdl_host_fixture.h"
#include "support/caps_lock_shown.h"

namespace lapo {
namespace {

TEST_F(SdlHostTest, KeysReachThePollAtTheNextFrameAsTypedWithEveryRepeat) {
  press(SDLK_a, SDL_SCANCODE_A);
  press(SDLK_a, SDL_SCANCODE_A, KMOD_NONE, 1);  // held: the repeat is a key of its own
  press(SDLK_a, SDL_SCANCODE_A, KMOD_LSHIFT);
  press(SDLK_KP_3, SDL_SCANCODE_KP_3, KMOD_NUM);
  press(SDLK_LEFT, SDL_SCANCODE_LEFT);  // the old keyboard's code for it
  press(SDLK_F1, SDL_SCANCODE_F1);      // the host's help: types nothing
  press(SDLK_F1, SDL_SCANCODE_F1);      // ... and any key closes it, typing nothing either
  press(SDLK_RETURN, SDL_SCANCODE_RETURN);
  EXPECT_EQ(poll(), std::nullopt);  // nothing is taken in before the display frame
  frame();
  EXPECT_EQ(poll(), "a");
  EXPECT_EQ(poll(), "a");
  EXPECT_EQ(poll(), "A");
  EXPECT_EQ(poll(), "3");
  EXPECT_EQ(poll(), "\x1d");
  EXPECT_EQ(poll(), "\r");
  EXPECT_EQ(poll(), std::nullopt);
}

TEST_F(SdlHostTest, TheBufferHoldsSixteenKeysAndDropsTheRest) {
  for (int i = 0; i < 20; ++i) {
    press(static_cast<SDL_Keycode>('a' + i), static_cast<SDL_Scancode>(SDL_SCANCODE_A + i));
  }
  frame();
  std::string taken;
  while (const auto key = poll()) taken += *key;
  EXPECT_EQ(taken, "abcdefghijklmnop");
}

TEST_F(SdlHostTest, FullScreenTogglesTypeNothing) {
  press(SDLK_F11, SDL_SCANCODE_F11);
  press(SDLK_F11, SDL_SCANCODE_F11);
  press(SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT);
  press(SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT);
  frame();
  EXPECT_EQ(poll(), std::nullopt);
}

TEST_F(SdlHostTest, TheLineInputTakesTypedTextInShiftJisAndDropsWhatHasNone) {
  hooks.line = true;  // the registration's slot, then its name
  EXPECT_FALSE(SDL_IsTextInputActive());
  EXPECT_EQ(poll(), std::nullopt);
  EXPECT_TRUE(SDL_IsTextInputActive());  // on from the slot's poll
  press(SDLK_2, SDL_SCANCODE_2);
  type("2");  // the digit's own text
  frame();
  EXPECT_EQ(poll(), "2");
  EXPECT_EQ(poll(), std::nullopt);
  type("A\xE3\x81\x82");     // "A" and hiragana a
  type("\xF0\x9F\x98\x80");  // an emoji, which Shift-JIS cannot hold
  press(SDLK_b, SDL_SCANCODE_B);
  type("b");
  press(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE);
  press(SDLK_RETURN, SDL_SCANCODE_RETURN);
  EXPECT_EQ(lineKey(), "A");
  EXPECT_EQ(lineKey(), toShiftJis("\xE3\x81\x82"));
  EXPECT_EQ(lineKey(), "b");
  EXPECT_EQ(lineKey(), "\b");
  EXPECT_EQ(lineKey(), "\r");
  // The next screen's poll reads plain key presses again.
  hooks.line = false;
  EXPECT_EQ(poll(), std::nullopt);
  EXPECT_FALSE(SDL_IsTextInputActive());
  press(SDLK_y, SDL_SCANCODE_Y);
  frame();
  EXPECT_EQ(poll(), "y");
  EXPECT_EQ(poll(), std::nullopt);
}

// Keys pressed while the game still polled, not yet taken in when the line begins, are read as
// they were typed: as keys, ahead of the line's text.
TEST_F(SdlHostTest, KeysPressedBeforeTheLineBeganAreTheLines) {
  press(SDLK_a, SDL_SCANCODE_A);
  press(SDLK_l, SDL_SCANCODE_L, KMOD_LSHIFT);
  press(SDLK_RETURN, SDL_SCANCODE_RETURN);
  std::string line;
  for (std::string key; key != "\r" && line.size() < 8; line += key) key = lineKey().value_or("");
  EXPECT_EQ(line, "aL\r");
}

TEST_F(SdlHostTest, TypedAheadKeysCanBeDiscarded) {
  press(SDLK_1, SDL_SCANCODE_1);
  frame();
  press(SDLK_2, SDL_SCANCODE_2);  // still in the queue of events
  host->discardTypedKeys();
  frame();
  EXPECT_EQ(poll(), std::nullopt);
}

TEST_F(SdlHostTest, TheEndOfTheSessionIsAQuitRequestAtTheNextFrame) {
  SDL_Event event{};
  event.type = SDL_QUIT;
  ASSERT_EQ(SDL_PushEvent(&event), 1);
  EXPECT_THROW(frame(), QuitRequest);
  EXPECT_THROW(poll(), QuitRequest);
}

TEST_F(SdlHostTest, ClosingTheWindowIsAQuitRequestEvenWhileALineIsTyped) {
  press(SDLK_RETURN, SDL_SCANCODE_RETURN);
  EXPECT_EQ(lineKey(), "\r");
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = SDL_WINDOWEVENT_CLOSE;
  ASSERT_EQ(SDL_PushEvent(&event), 1);
  EXPECT_THROW(lineKey(), QuitRequest);
}

// A fatal message stays on the screen until the player has read it: a key pressed before it
// came does not end the wait, a key or the window's close that comes while it is shown does.
TEST_F(SdlHostTest, AFatalMessageStaysUntilAKeyOrTheWindowsClose) {
  struct Case {
    const char* what;
    SDL_Event event;
  };
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.state = SDL_PRESSED;
  key.key.keysym.sym = SDLK_x;
  key.key.keysym.scancode = SDL_SCANCODE_X;
  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  const Case cases[] = {{"a key", key}, {"the window's close", close}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    press(SDLK_a, SDL_SCANCODE_A);  // typed before the message: no reading of it
    struct Later {
      SDL_Event event;
      std::atomic<bool> sent{false};
    } later{c.event};
    const SDL_TimerID timer = SDL_AddTimer(
        200,
        [](Uint32, void* param) -> Uint32 {
          auto* pending = static_cast<Later*>(param);
          SDL_PushEvent(&pending->event);
          pending->sent = true;
          return 0;
        },
        &later);
    ASSERT_NE(timer, 0) << SDL_GetError();
    host->holdMessage(machine);
    EXPECT_TRUE(later.sent) << "the message went before the player did anything";
  }
}

// Enter ends the entry, and its cursor goes with it while the game prints what follows.
TEST_F(SdlHostTest, TheCursorGoesWithEnter) {
  frame();
  type("a");
  EXPECT_EQ(lineKey(), "a");
  press(SDLK_RETURN, SDL_SCANCODE_RETURN);
  EXPECT_EQ(lineKey(), std::string(1, kEnterKey));
  machine.text.locate(5, 1);
  machine.text.print("TABLE");
  ++machine.changes;
  frame();
  std::vector<std::uint32_t> composed(kComposedPixels);
  composeScreen(machine.plane, machine.palette, machine.text,
                Picture(composed.data(), kComposedPixels));
  const auto shown = host->shownPicture();
  EXPECT_TRUE(std::equal(shown.begin(), shown.end(), composed.begin()));
}

// While a line is typed the host shows the blinking text cursor over the picture: the screen
// is presented again at each blink though nothing in it changed.
TEST_F(SdlHostTest, TheLineInputShowsABlinkingCursor) {
  frame();
  const std::int64_t before = host->presentTotals().presents;
  const SDL_TimerID timer = SDL_AddTimer(
      static_cast<Uint32>(2 * kCursorBlinkMillis + 100),
      [](Uint32, void*) -> Uint32 {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        event.text.text[0] = 'a';
        SDL_PushEvent(&event);
        return 0;
      },
      nullptr);
  ASSERT_NE(timer, 0) << SDL_GetError();
  EXPECT_EQ(lineKey(), "a");
  // On at once, off, on, off again at least: four presents in two blink periods.
  EXPECT_GE(host->presentTotals().presents - before, 4);
  frame();  // back to the menus: one present takes the cursor away, then no more
  poll();
  const std::int64_t polled = host->presentTotals().presents;
  frame();
  frame();
  EXPECT_LE(host->presentTotals().presents - polled, 1);
}

TEST_F(SdlHostTest, PresentsOnlyWhenTheScreenChanged) {
  frame();  // the first frame shows the screen
  EXPECT_EQ(host->presentTotals().presents, 1);
  frame();
  frame();
  EXPECT_EQ(host->presentTotals().presents, 1);
  machine.plane.setPixel(10, 10, 3);
  ++machine.changes;
  frame();
  frame();
  EXPECT_EQ(host->presentTotals().presents, 2);
}

// The window tells Caps Lock for a letter the screen reads that came in upper case by Caps Lock;
// not for one upper case by Shift, nor for one the screen does not read. The key comes as typed.
TEST_F(SdlHostTest, CapsLockIsToldForALetterTheScreenReadsThatCameInUpperCase) {
  hooks.letters = "qs";
  struct Case {
    const char* what;
    SDL_Keycode key;
    SDL_Scancode scancode;
    Uint16 modifiers;
    const char* typed;
    bool notice;
  };
  const Case cases[] = {
      {"S by Shift", SDLK_s, SDL_SCANCODE_S, KMOD_LSHIFT, "S", false},
      {"X, not read", SDLK_x, SDL_SCANCODE_X, KMOD_CAPS, "X", false},
      {"s by Caps Lock and Shift", SDLK_s, SDL_SCANCODE_S, KMOD_CAPS | KMOD_RSHIFT, "s", false},
      {"S by Caps Lock", SDLK_s, SDL_SCANCODE_S, KMOD_CAPS, "S", true},  // it stays: the last
  };
  for (const Case& c : cases) {
    press(c.key, c.scancode, c.modifiers);
    frame();
    EXPECT_EQ(poll(), c.typed) << c.what;
    EXPECT_EQ(testing::capsLockNoticeShown(host->shownPicture()), c.notice) << c.what;
  }
}

}  // namespace
}  // namespace lapo
