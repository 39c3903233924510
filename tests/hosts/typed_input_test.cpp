// The typed input that every host feeds: what reaches the key buffer in the menus and in the
// name entry, and the pause, the help and the ghost's toggle, whichever toolkit the keys came
// from.
#include "hosts/typed_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lapo {
namespace {

KeyPress named(KeyName name, int modifiers = 0, bool repeat = false) {
  return {name, 0, modifiers, repeat};
}
KeyPress typing(char character) {
  return {KeyName::kCharacter, character, 0, false};
}

std::vector<std::string> taken(TypedInput& input) {
  std::vector<std::string> keys;
  while (auto key = input.takeKey()) keys.push_back(*key);
  return keys;
}

TEST(TypedInput, PollingTakesKeysAndTheLineTakesTextAndItsControlKeys) {
  TypedInput input;
  input.onKey(typing('5'));
  input.onKey(named(KeyName::kRight));
  input.onText("x");  // no text outside the name entry
  EXPECT_EQ(taken(input), (std::vector<std::string>{"5", "\x1c"}));

  EXPECT_TRUE(input.switchMode(InputMode::kLine));
  EXPECT_FALSE(input.switchMode(InputMode::kLine));
  input.onKey(typing('a'));            // its character comes as text
  input.onKey(named(KeyName::kLeft));  // the line has no use for it
  input.onComposition("\xe3\x81\xaf");
  EXPECT_EQ(input.composition(), "\xe3\x81\xaf");
  input.onText("\xe8\x8a\xb1");  // the composition ends in the text it made
  EXPECT_EQ(input.composition(), "");
  input.onKey(named(KeyName::kBackspace));
  input.onKey(named(KeyName::kPadEnter));
  EXPECT_EQ(taken(input), (std::vector<std::string>{"\x89\xd4", "\x08", "\r"}));

  input.onComposition("k");
  input.switchMode(InputMode::kPoll);
  EXPECT_EQ(input.composition(), "");  // what was composed goes with the line
}

TEST(TypedInput, APausedGameTakesNothingUntilThePauseEnds) {
  TypedInput input;
  input.onKey(named(KeyName::kPause));
  EXPECT_TRUE(input.paused());
  input.onKey(typing('1'));
  input.onKey(named(KeyName::kPause, 0, true));  // held: the pause stays
  EXPECT_TRUE(input.paused());
  input.onKey(named(KeyName::kPause));
  EXPECT_FALSE(input.paused());
  input.onAway(true);  // the window left or the page hidden
  EXPECT_TRUE(input.paused());
  EXPECT_FALSE(input.live());
  input.onKey(typing('2'));
  input.onAway(false);
  input.onKey(typing('3'));
  EXPECT_EQ(taken(input), (std::vector<std::string>{"3"}));
}

TEST(TypedInput, AnyKeyClosesTheHelpAndTypesNothing) {
  TypedInput input;
  input.switchMode(InputMode::kLine);
  input.onKey(named(KeyName::kHelp, kAltHeld));  // a chord is no help key
  EXPECT_FALSE(input.helpShown());
  input.onKey(named(KeyName::kHelp));
  EXPECT_TRUE(input.helpShown());
  EXPECT_TRUE(input.paused());
  input.onKey(named(KeyName::kOverlays));  // F2 closes it as any key, and toggles nothing
  EXPECT_TRUE(input.overlaysShown());
  EXPECT_FALSE(input.helpShown());
  input.onKey(named(KeyName::kHelp));
  input.onKey(typing('q'));
  EXPECT_FALSE(input.helpShown());
  input.onText("q");  // the text of the key that closed it
  input.onText("r");
  EXPECT_EQ(taken(input), (std::vector<std::string>{"r"}));
  input.onKey(named(KeyName::kHelp));
  EXPECT_TRUE(input.closeHelpByButton());
  EXPECT_FALSE(input.closeHelpByButton());
}

TEST(TypedInput, HostKeysTypeNothing) {
  TypedInput input;
  EXPECT_TRUE(input.takeRedraw());  // the first picture is drawn whole
  EXPECT_FALSE(input.takeRedraw());
  input.onKey(named(KeyName::kOverlays));
  EXPECT_FALSE(input.overlaysShown());
  EXPECT_TRUE(input.takeRedraw());
  input.onKey(named(KeyName::kOverlays, 0, true));
  EXPECT_FALSE(input.overlaysShown());
  EXPECT_EQ(input.onKey(named(KeyName::kFullscreen)), TypedInput::HostAction::kFullscreen);
  EXPECT_EQ(input.onKey(named(KeyName::kEnter, kAltHeld)), TypedInput::HostAction::kFullscreen);
  EXPECT_EQ(input.onKey(named(KeyName::kFullscreen, 0, true)), TypedInput::HostAction::kNone);
  EXPECT_EQ(taken(input), std::vector<std::string>{});
}

}  // namespace
}  // namespace lapo
