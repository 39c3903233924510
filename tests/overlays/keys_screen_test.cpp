// The Keys screen's own steps: marking a control round the list, waiting for its key or button,
// saying what came of it, giving a control its own back, and closing.
#include "overlays/keys_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "app/host_controls.h"

namespace lapo {
namespace {

KeyPress named(KeyName name) {
  return KeyPress{name, 0, 0, false};
}
KeyPress typed(char c) {
  return KeyPress{KeyName::kCharacter, c, 0, false};
}

class KeysScreenSteps : public ::testing::Test {
 protected:
  KeysScreenSteps() { screen.show(); }
  KeyBindings bindings = gameBindings();
  KeysScreen screen{bindings};
};

TEST_F(KeysScreenSteps, MarksRoundTheListAndBindsTheMarkedControl) {
  screen.onKey(named(KeyName::kUp));  // from the first round to the last: the quit
  EXPECT_EQ(bindings.row(bindings.bindable()[screen.marked()]).name, "quit");
  screen.onKey(named(KeyName::kEnter));
  EXPECT_TRUE(screen.waiting());
  screen.onKey(named(KeyName::kEscape));
  EXPECT_EQ(screen.told(), "quit, or restart keeps its key");
  EXPECT_TRUE(screen.shown()) << "Escape while waiting keeps the screen";
  screen.onKey(named(KeyName::kEnter));
  screen.onKey(typed('J'));
  EXPECT_FALSE(screen.waiting());
  EXPECT_EQ(screen.told(), "quit, or restart: j now");  // either case is one key
  EXPECT_EQ(bindings.text(), "key.quit=j\n");
  screen.onKey(named(KeyName::kDown));  // round again to steer left
  screen.onKey(named(KeyName::kEnter));
  screen.onKey(typed('j'));
  EXPECT_EQ(screen.told(), "Refused: the key j would give both steer left and quit, or restart");
  screen.onKey(named(KeyName::kEnter));
  screen.onKey(named(KeyName::kHelp));  // F1 types nothing the game reads
  EXPECT_EQ(screen.told(), "Refused: that key gives the game nothing it reads");
  screen.onKey(named(KeyName::kUp));
  screen.onKey(named(KeyName::kDelete));
  EXPECT_EQ(bindings.text(), "");
  screen.onKey(named(KeyName::kKeys));
  EXPECT_FALSE(screen.shown());
}

TEST_F(KeysScreenSteps, TakesTheGamepadsButtons) {
  screen.onButton(PadButton::kDpadDown);  // steer right
  screen.onButton(PadButton::kA);
  screen.onButton(PadButton::kRightShoulder);
  EXPECT_EQ(bindings.text(), "button.steer-right=RightShoulder\n");
  EXPECT_EQ(screen.told(), "steer right: RB now");
  screen.onButton(PadButton::kA);
  screen.onButton(PadButton::kDpadUp);
  EXPECT_EQ(screen.told(), "Refused: the d-pad's up and down open the digit chooser");
  screen.onButton(PadButton::kB);
  EXPECT_FALSE(screen.shown());
}

}  // namespace
}  // namespace lapo
