// The player's bindings over the game's controls: a bound key gives the game's key, the key it
// freed gives nothing, what clashes or is unknown is refused with its reason, and the lines a
// file keeps give the same bindings back.
#include "hosts/key_bindings.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/host_controls.h"
#include "machine/keyboard.h"

namespace lapo {
namespace {

std::optional<char> given(const KeyBindings& bindings, char typed) {
  return bindings.gameKeyOf(typed);
}

TEST(KeyBindings, TheGamesOwnGiveEveryKeyAsItIs) {
  const KeyBindings bindings = gameBindings();
  for (char c = ' '; c <= '~'; ++c) EXPECT_EQ(given(bindings, c), c);
  EXPECT_EQ(given(bindings, kLeftKey), kLeftKey);
  EXPECT_EQ(bindings.text(), "");
  EXPECT_EQ(bindings.buttonKey(PadButton::kA), 's');
  EXPECT_EQ(bindings.buttonKey(PadButton::kStart), 's');
  EXPECT_EQ(bindings.buttonKey(PadButton::kBack), 'q');
  EXPECT_EQ(bindings.buttonKey(PadButton::kLeftShoulder), std::nullopt);
  EXPECT_EQ(bindings.buttonSteers(PadButton::kDpadLeft), -1);
  EXPECT_EQ(bindings.stickKey(1), '3');
}

// A bound key gives its control's key in either case; the control's own key, which no other
// control has, gives nothing; one another control has ("1", a digit of the menus) stays as it
// is, and so does every other key.
TEST(KeyBindings, ABoundKeyGivesTheGamesKeyAndTheFreedOneNothing) {
  KeyBindings bindings = gameBindings();
  std::string why;
  ASSERT_TRUE(bindings.bindKey("steer-left", "j", why)) << why;
  ASSERT_TRUE(bindings.bindKey("gear-2", "Left", why)) << why;
  ASSERT_TRUE(bindings.bindKey("quit", "Escape", why)) << why;
  const struct {
    char typed;
    std::optional<char> game;
  } cases[] = {
      {'j', '1'},
      {'J', '1'},
      {kLeftKey, 'd'},
      {kEscapeKey, 'q'},
      {'d', std::nullopt},
      {'q', std::nullopt},
      {'1', '1'},
      {'3', '3'},
      {'x', 'x'},
      {'D', 'D'},
      {kRightKey, kRightKey},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(given(bindings, c.typed), c.game) << "typed 0x" << std::hex << int{c.typed};
  }
  EXPECT_EQ(bindings.text(), "key.steer-left=j\nkey.gear-2=Left\nkey.quit=Escape\n");
}

TEST(KeyBindings, RefusesWhatClashesOrIsUnknownWithItsReason) {
  const struct {
    const char* line;
    const char* value;
    const char* why;
  } cases[] = {
      {"key.steer-left", "s", "the key s would give both steer left and gear 1 (Low)"},
      {"key.steer-left", "5", "the key 5 would give both steer left and choose a player"},
      {"key.gear-1", "3", "the key 3 would give both steer right and gear 1 (Low)"},
      {"key.steer-left", "F3",
       "\"F3\" is no key a binding takes (a character, Space, Enter, Tab, Backspace, Escape, "
       "Left, Right, Up, Down, Home, Insert or Delete)"},
      {"key.jump", "j",
       "no control is named \"jump\" (steer-left, steer-right, gear-1, gear-2, gear-3, gear-4, "
       "start, quit)"},
      {"button.start", "DpadUp", "the d-pad's up and down open the digit chooser"},
      {"button.quit", "Guide", "the Guide button is the system's"},
      {"button.gear-1", "B", "the button B would give both gear 1 (Low) and gear 2"},
      {"button.gear-1", "Z",
       "\"Z\" is no gamepad button (A, B, X, Y, Back, Start, LeftShoulder, RightShoulder, "
       "LeftStick, RightStick, DpadLeft, DpadRight, or none)"},
      {"keys.quit", "q", "\"keys.quit\" is not a binding (key.NAME or button.NAME)"},
  };
  for (const auto& c : cases) {
    KeyBindings bindings = gameBindings();
    std::string why;
    EXPECT_FALSE(bindings.takeLine(c.line, c.value, why)) << c.line;
    EXPECT_EQ(why, c.why) << c.line;
    EXPECT_EQ(bindings.text(), "") << "a refused binding changes nothing";
  }
}

// The start and the Low gear are one game's key, on other screens: one key may give both.
TEST(KeyBindings, TwoControlsOfOneGamesKeyMayShareAKey) {
  KeyBindings bindings = gameBindings();
  std::string why;
  EXPECT_TRUE(bindings.bindKey("gear-1", "k", why)) << why;
  EXPECT_TRUE(bindings.bindKey("start", "k", why)) << why;
  EXPECT_EQ(given(bindings, 'k'), 's');
  EXPECT_EQ(given(bindings, 's'), std::nullopt);
  EXPECT_TRUE(bindings.bindButton("start", "A", why)) << why;
}

// A file is checked whole: two controls may trade keys one line at a time; its lines name the
// line they fail on; restoring gives a control its own key back, and the one that had it its
// own.
TEST(KeyBindings, AFileIsCheckedWholeAndNamesTheLineItRefuses) {
  KeyBindings bindings = gameBindings();
  std::string why;
  ASSERT_TRUE(
      bindings.takeText("# traded\nkey.gear-3 = g\n\nkey.gear-4=f\r\nbutton.gear-3=Y\n"
                        "button.gear-4=X\n",
                        why))
      << why;
  EXPECT_EQ(given(bindings, 'g'), 'f');
  EXPECT_EQ(given(bindings, 'f'), 'g');
  EXPECT_EQ(bindings.buttonKey(PadButton::kY), 'f');
  KeyBindings again = gameBindings();
  ASSERT_TRUE(again.takeText(bindings.text(), why)) << why;
  EXPECT_EQ(again.text(), bindings.text());

  KeyBindings broken = gameBindings();
  EXPECT_FALSE(broken.takeText("key.gear-1=k\nkey.steer-left\n", why));
  EXPECT_EQ(why, "line 2: not a binding (key.NAME=KEY or button.NAME=BUTTON)");
  EXPECT_FALSE(broken.takeText("key.gear-1=d\n", why));
  EXPECT_EQ(why, "the key d would give both gear 1 (Low) and gear 2");
  EXPECT_EQ(broken.text(), "") << "a refused file changes nothing";

  // Its own "f" is gear 4's now, which gets its own back too.
  bindings.restore("gear-3");
  EXPECT_EQ(bindings.text(), "");
}

TEST(KeyBindings, NamesEveryKeyItTakesBothWays) {
  for (const char* name : {"j", "Space", "Enter", "Tab", "Backspace", "Escape", "Left", "Right",
                           "Up", "Down", "Home", "Insert", "Delete", "=", "#"}) {
    const std::optional<char> typed = boundKeyNamed(name);
    ASSERT_TRUE(typed.has_value()) << name;
    EXPECT_EQ(boundKeyName(*typed), name);
  }
  EXPECT_EQ(boundKeyNamed("J"), 'j');
  EXPECT_EQ(boundKeyNamed(" "), std::nullopt);
  EXPECT_EQ(boundKeyNamed("Pad1"), std::nullopt);
  EXPECT_EQ(boundKeyNamed("jj"), std::nullopt);
}

}  // namespace
}  // namespace lapo
