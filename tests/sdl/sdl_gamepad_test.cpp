// The gamepads: buttons to the game's keys as the controls table and the player's bindings give
// them, steering that repeats while held, the digit chooser for the menus, and a virtual gamepad
// plugged into the window host.
#include "sdl/sdl_gamepad.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/host_controls.h"
#include "overlays/digit_chooser.h"
#include "sdl/sdl_host_fixture.h"

namespace lapo {
namespace {

SDL_Event buttonEvent(SDL_GameControllerButton button, bool down) {
  SDL_Event event{};
  event.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  event.cbutton.button = static_cast<Uint8>(button);
  event.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
  return event;
}

SDL_Event stickEvent(Sint16 value) {
  SDL_Event event{};
  event.type = SDL_CONTROLLERAXISMOTION;
  event.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
  event.caxis.value = value;
  return event;
}

class GamepadTest : public ::testing::Test {
 protected:
  void at(std::uint64_t millis, const SDL_Event& event, bool live = true) {
    EXPECT_TRUE(pads.handle(event, millis, keys, live));
  }
  void down(std::uint64_t millis, SDL_GameControllerButton button, bool live = true) {
    at(millis, buttonEvent(button, true), live);
  }
  void up(std::uint64_t millis, SDL_GameControllerButton button) {
    at(millis, buttonEvent(button, false));
  }
  void tap(SDL_GameControllerButton button) {
    down(0, button);
    up(0, button);
  }
  std::string taken() {
    std::string all;
    while (const auto key = keys.pop()) all += *key;
    return all;
  }

  KeyBindings bindings = gameBindings();
  SdlGamepads pads{bindings};
  KeyBuffer keys;
};

TEST_F(GamepadTest, EachButtonIsItsKey) {
  const struct {
    SDL_GameControllerButton button;
    const char* key;
  } cases[] = {
      {SDL_CONTROLLER_BUTTON_A, "s"},         {SDL_CONTROLLER_BUTTON_B, "d"},
      {SDL_CONTROLLER_BUTTON_X, "f"},         {SDL_CONTROLLER_BUTTON_Y, "g"},
      {SDL_CONTROLLER_BUTTON_START, "s"},     {SDL_CONTROLLER_BUTTON_BACK, "q"},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "1"}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "3"},
      {SDL_CONTROLLER_BUTTON_GUIDE, ""},      {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, ""},
  };
  for (const auto& c : cases) {
    tap(c.button);
    EXPECT_EQ(taken(), c.key) << SDL_GameControllerGetStringForButton(c.button);
  }
  EXPECT_FALSE(pads.chooser().shown());
}

TEST_F(GamepadTest, AHeldDirectionRepeatsAsAKeyboardsKeyDoes) {
  down(1000, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  EXPECT_EQ(taken(), "3");
  const std::uint64_t first = 1000 + kKeyRepeatDelayMillis;
  const struct {
    std::uint64_t millis;
    const char* key;
  } ticks[] = {
      {1001, ""},
      {first - 1, ""},
      {first, "3"},
      {first + 1, ""},
      {first + kKeyRepeatMillis - 1, ""},
      {first + kKeyRepeatMillis, "3"},
      {first + 10 * kKeyRepeatMillis, "3"},  // a late frame brings one key, not a burst
  };
  for (const auto& tick : ticks) {
    pads.repeatHeld(tick.millis, keys);
    EXPECT_EQ(taken(), tick.key) << "at " << tick.millis;
  }
  up(5000, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  pads.repeatHeld(9000, keys);
  EXPECT_EQ(taken(), "");
}

TEST_F(GamepadTest, TheStickSteersWithoutFlickeringNearItsEdge) {
  const struct {
    Sint16 value;
    const char* key;
  } moves[] = {
      {-20000, "1"},                // pushed left
      {-12000, ""},                 // eased back, still held
      {-20000, ""},                 // pushed again without being let go: no new key
      {-4000, ""},                  // let go
      {-17000, "1"},                // a new push
      {0, ""},       {32767, "3"},  // right
      {-32768, "1"},                // straight over to the left
      {0, ""},
  };
  for (const auto& move : moves) {
    at(0, stickEvent(move.value));
    EXPECT_EQ(taken(), move.key) << "stick at " << move.value;
  }
}

TEST_F(GamepadTest, TheDpadAndTheStickHeldTogetherAreOneDirection) {
  at(0, stickEvent(-20000));
  down(0, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  EXPECT_EQ(taken(), "1");
  at(0, stickEvent(0));  // the d-pad still holds it
  pads.repeatHeld(kKeyRepeatDelayMillis, keys);
  EXPECT_EQ(taken(), "1");
  // Left and right at once steer neither way.
  down(600, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  pads.repeatHeld(2000, keys);
  EXPECT_EQ(taken(), "");
}

TEST_F(GamepadTest, TheChooserPicksADigitAndASendsIt) {
  tap(SDL_CONTROLLER_BUTTON_DPAD_UP);
  EXPECT_TRUE(pads.chooser().shown());
  EXPECT_EQ(pads.chooser().digit(), 1);
  EXPECT_EQ(taken(), "");
  const struct {
    SDL_GameControllerButton button;
    int digit;
  } steps[] = {
      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 2}, {SDL_CONTROLLER_BUTTON_DPAD_UP, 3},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, 2},  {SDL_CONTROLLER_BUTTON_DPAD_DOWN, 1},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, 0},  {SDL_CONTROLLER_BUTTON_DPAD_DOWN, 9},  // round
      {SDL_CONTROLLER_BUTTON_DPAD_UP, 0},    {SDL_CONTROLLER_BUTTON_X, 0},  // no gear meanwhile
  };
  for (const auto& step : steps) {
    tap(step.button);
    EXPECT_EQ(pads.chooser().digit(), step.digit);
    EXPECT_EQ(taken(), "") << "the chooser sends only with A";
  }
  tap(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  tap(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  tap(SDL_CONTROLLER_BUTTON_A);
  EXPECT_EQ(taken(), "2");
  EXPECT_FALSE(pads.chooser().shown());
  // Closed again, the buttons are the game's keys; B closes it without a key.
  tap(SDL_CONTROLLER_BUTTON_A);
  tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  EXPECT_EQ(pads.chooser().digit(), 2);  // it opens where it was
  tap(SDL_CONTROLLER_BUTTON_B);
  tap(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  EXPECT_EQ(taken(), "s3");
}

TEST_F(GamepadTest, AStandingGameTakesNoKeysAndAHeldDirectionWaitsAfterIt) {
  down(0, SDL_CONTROLLER_BUTTON_A, false);
  down(0, SDL_CONTROLLER_BUTTON_DPAD_UP, false);
  down(0, SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
  EXPECT_EQ(taken(), "");
  EXPECT_FALSE(pads.chooser().shown());
  pads.restartRepeat(10'000);
  pads.repeatHeld(10'000 + kKeyRepeatDelayMillis - 1, keys);
  EXPECT_EQ(taken(), "");
  pads.repeatHeld(10'000 + kKeyRepeatDelayMillis, keys);
  EXPECT_EQ(taken(), "1");
}

// Bound anew, a button gives its new control's key at once, a steering button repeats as the
// d-pad did, the buttons left free give nothing, and the quit still works over the chooser.
TEST_F(GamepadTest, BoundButtonsGiveTheirControlsKeys) {
  std::string why;
  ASSERT_TRUE(bindings.bindButton("steer-left", "LeftShoulder", why)) << why;
  ASSERT_TRUE(bindings.bindButton("gear-1", "RightShoulder", why)) << why;
  EXPECT_FALSE(bindings.bindButton("quit", "Y", why));  // Y is gear 4's
  EXPECT_EQ(why, "the button Y would give both gear 4 (Top) and quit, or restart");
  ASSERT_TRUE(bindings.bindButton("gear-4", "none", why)) << why;
  ASSERT_TRUE(bindings.bindButton("quit", "Y", why)) << why;
  const struct {
    SDL_GameControllerButton button;
    const char* key;
  } cases[] = {
      {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "s"},
      {SDL_CONTROLLER_BUTTON_A, ""},
      {SDL_CONTROLLER_BUTTON_Y, "q"},
      {SDL_CONTROLLER_BUTTON_BACK, ""},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, ""},
      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "3"},
      {SDL_CONTROLLER_BUTTON_START, "s"},
  };
  for (const auto& c : cases) {
    tap(c.button);
    EXPECT_EQ(taken(), c.key) << SDL_GameControllerGetStringForButton(c.button);
  }
  down(1000, SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
  EXPECT_EQ(taken(), "1");
  pads.repeatHeld(1000 + kKeyRepeatDelayMillis, keys);
  EXPECT_EQ(taken(), "1");
  up(1100 + kKeyRepeatDelayMillis, SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
  tap(SDL_CONTROLLER_BUTTON_DPAD_UP);
  tap(SDL_CONTROLLER_BUTTON_Y);
  EXPECT_EQ(taken(), "q");
  EXPECT_FALSE(pads.chooser().shown());
}

TEST_F(GamepadTest, OtherEventsAreLeftAlone) {
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  EXPECT_FALSE(pads.handle(key, 0, keys, true));
  EXPECT_EQ(taken(), "");
}

// A virtual gamepad, plugged into the running window host as a player's would be.
class VirtualGamepadTest : public SdlHostTest {
 protected:
  VirtualGamepadTest() {
    // The dummy driver's window never has the focus, without which SDL holds a gamepad's
    // events back; a player's window has it.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                       SDL_CONTROLLER_BUTTON_MAX, 0);
    if (device >= 0) joystick = SDL_JoystickOpen(device);
    host->setBindings(gameBindings());
  }
  ~VirtualGamepadTest() override {
    if (joystick != nullptr) SDL_JoystickClose(joystick);
    if (device >= 0) SDL_JoystickDetachVirtual(device);
  }
  void hit(SDL_GameControllerButton button) {
    SDL_JoystickSetVirtualButton(joystick, button, SDL_PRESSED);
    frame();
    SDL_JoystickSetVirtualButton(joystick, button, SDL_RELEASED);
    frame();
  }
  std::string taken() {
    std::string all;
    while (const auto key = poll()) all += *key;
    return all;
  }

  int device = -1;
  SDL_Joystick* joystick = nullptr;
};

TEST_F(VirtualGamepadTest, PlaysTheMenusAndTheRaceThroughTheHost) {
  ASSERT_GE(device, 0) << SDL_GetError();
  ASSERT_NE(joystick, nullptr) << SDL_GetError();
  frame();  // the gamepad is taken in
  hit(SDL_CONTROLLER_BUTTON_DPAD_UP);
  // The chooser is over the picture, not in the machine.
  std::vector<std::uint32_t> expected(kComposedPixels);
  const Picture rgb(expected.data(), kComposedPixels);
  composeScreen(machine.plane, machine.palette, machine.text, rgb);
  drawChooserOverlay(rgb, 1);
  const auto shown = host->shownPicture();
  EXPECT_TRUE(std::equal(shown.begin(), shown.end(), expected.begin()));
  EXPECT_EQ(machine.text.cell(kChooserRow, chooserColumn(1)).byte, ' ');
  hit(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  hit(SDL_CONTROLLER_BUTTON_A);  // player 2
  hit(SDL_CONTROLLER_BUTTON_START);
  hit(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  hit(SDL_CONTROLLER_BUTTON_Y);
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 30000);
  frame();
  EXPECT_EQ(taken(), "2s1g3");
  hit(SDL_CONTROLLER_BUTTON_BACK);
  EXPECT_EQ(taken(), "q");
  // Unplugged in the middle of a held push: nothing goes on repeating.
  SDL_JoystickClose(joystick);
  joystick = nullptr;
  SDL_JoystickDetachVirtual(device);
  device = -1;
  for (int i = 0; i < 3; ++i) frame();
  SDL_Delay(kKeyRepeatDelayMillis + 50);
  frame();
  EXPECT_EQ(taken(), "");
}

}  // namespace
}  // namespace lapo
