// The typed input that every host feeds: what reaches the key buffer in the menus and in the
// name entry, and the pause, the help and the ghost's toggle, whichever toolkit the keys came
// from.
#include "hosts/typed_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine/charset.h"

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

// A name typed right after the slot's digit, the name entry beginning after any of its
// characters. A letter comes as a key press, and with its text too where the toolkit's text
// input is on already while the slot is polled for (the window); a character of the input
// method comes as text only. Once the line is typed its key presses type nothing. Every
// character is kept once, in the order typed.
struct TypedName {
  const char* utf8;
  std::vector<std::string> characters;  // UTF-8, one each
};

class NameTypedAtOnce : public ::testing::TestWithParam<TypedName> {
 protected:
  void typeCharacter(const std::string& character, bool textWhilePolling) {
    const bool letter = character.size() == 1;
    if (letter) input.onKey(typing(character[0]));
    if (!letter || textWhilePolling || input.mode() == InputMode::kLine) input.onText(character);
  }

  TypedInput input;
};

TEST_P(NameTypedAtOnce, KeepsEveryCharacterOnceWhereverTheEntryBegins) {
  const std::vector<std::string>& characters = GetParam().characters;
  for (const bool textWhilePolling : {true, false}) {
    for (std::size_t begins = 0; begins <= characters.size(); ++begins) {
      SCOPED_TRACE("the name entry begins after character " + std::to_string(begins) +
                   (textWhilePolling ? ", text while polling" : ", keys alone while polling"));
      input.switchMode(InputMode::kPoll);
      input.onKey(typing('2'));
      if (textWhilePolling) input.onText("2");
      std::vector<std::string> expected{"2"};
      for (std::size_t i = 0; i < characters.size(); ++i) {
        if (i == begins) input.switchMode(InputMode::kLine);
        typeCharacter(characters[i], textWhilePolling);
        expected.push_back(toShiftJis(characters[i]));
      }
      EXPECT_EQ(taken(input), expected) << GetParam().utf8;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(TypedInput, NameTypedAtOnce,
                         ::testing::Values(TypedName{"Alice", {"A", "l", "i", "c", "e"}},
                                           TypedName{"\xe5\xb1\xb1"
                                                     "Ab",
                                                     {"\xe5\xb1\xb1", "A", "b"}},
                                           TypedName{"aa\xe5\xb1\xb1"
                                                     "a",
                                                     {"a", "a", "\xe5\xb1\xb1", "a"}},
                                           TypedName{"\xe8\x8a\xb1\xe5\xad\x90 x",
                                                     {"\xe8\x8a\xb1", "\xe5\xad\x90", " ", "x"}},
                                           TypedName{"\xef\xbd\xb7\xef\xbd\xac",
                                                     {"\xef\xbd\xb7", "\xef\xbd\xac"}}));

// While polling, the text that comes right after a key press is that key's; other text is the
// input method's. A paused game takes neither.
TEST(TypedInput, TextWhilePollingWaitsInOrderWithTheKeysButNotInAPause) {
  TypedInput input;
  input.onKey(typing('3'));
  input.onText("3");
  input.onText("\xe5\xb1\xb1");  // committed by an input method before the line began
  input.onKey(typing('A'));
  input.onText("A\xe5\xad\x90");  // the key's text and more in one
  input.onKey(named(KeyName::kPause));
  input.onText("x");
  input.onKey(named(KeyName::kPause));
  input.onText("b");
  input.onText("b");  // a second b with no key press of its own
  EXPECT_EQ(taken(input), (std::vector<std::string>{"3", toShiftJis("\xe5\xb1\xb1"), "A",
                                                    toShiftJis("\xe5\xad\x90"), "b", "b"}));
}

// An input method left in its Japanese mode holds the slot's digit and commits it full-width:
// while the game polls, that digit alone is the digit's key; in the line it is the character.
TEST(TypedInput, AFullWidthKeyCommittedAloneWhilePollingIsItsKey) {
  TypedInput input;
  input.onComposition("\xef\xbc\x92");  // shown where the slot is typed
  EXPECT_EQ(input.composition(), "\xef\xbc\x92");
  input.onText("\xef\xbc\x92");  // "2" full-width
  EXPECT_EQ(input.composition(), "");
  input.onText("\xef\xbd\x91");              // "q" full-width
  input.onText("\xef\xbc\xa1\xef\xbd\x82");  // "Ab" full-width, more than a key
  input.onText("\xef\xbd\xa1");              // past the full-width ASCII forms
  input.switchMode(InputMode::kLine);
  input.onText("\xef\xbc\x92");
  EXPECT_EQ(taken(input), (std::vector<std::string>{"2", "q", toShiftJis("\xef\xbc\xa1"),
                                                    toShiftJis("\xef\xbd\x82"),
                                                    toShiftJis("\xef\xbd\xa1"), "\x82\x51"}));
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
