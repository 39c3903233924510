// The window host on SDL's dummy drivers, with the events a player would cause pushed into
// SDL's queue, and the game's display frames and key polls made by hand.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "sdl/sdl_host.h"

namespace lapo {

// The screen's letters and its typed line, as a test sets them.
struct ScreenHooks : ProgramHooks {
  std::string letters;
  bool line = false;
  std::string lettersRead() const override { return letters; }
  bool lineFollows() const override { return line; }
};

class SdlHostTest : public ::testing::Test {
 public:
  SdlHostTest() {
    machine.program = &hooks;
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    host = std::make_unique<SdlHost>(WindowSettings{1, false, false});
  }
  ~SdlHostTest() override {
    host.reset();
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("SDL_AUDIODRIVER");
  }

  static void press(SDL_Keycode key, SDL_Scancode scancode, Uint16 modifiers = KMOD_NONE,
                    Uint8 repeat = 0) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.repeat = repeat;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = scancode;
    event.key.keysym.mod = modifiers;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
  }

  static void type(const char* utf8) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    std::strncpy(event.text.text, utf8, sizeof event.text.text - 1);
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
  }

  static void windowEvent(Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
  }

  static void quit() {
    SDL_Event event{};
    event.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
  }

  // The game's display frame, with the clock moved on to the frame's deadline (the frame's
  // length is not a whole number of nanoseconds: a step may fall just short of it).
  void frame() {
    for (bool served = false; !served;) {
      machine.clock.advance(kNanosPerSecond / kDisplayFramesPerSecond);
      while (machine.clock.takeDueFrame()) {
        served = true;
        host->displayFrame(machine);
      }
    }
  }

  std::optional<std::string> poll() { return host->nextKey(InputMode::kPoll, machine); }
  std::optional<std::string> lineKey() { return host->nextKey(InputMode::kLine, machine); }

  ScreenHooks hooks;
  Machine machine;
  std::unique_ptr<SdlHost> host;
};

}  // namespace lapo
