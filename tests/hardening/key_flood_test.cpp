// 100,000 keys pressed during races on the window host (SDL's dummy video driver): the key
// buffer hands the game at most 16 keys between two display frames, SDL's event queue is
// emptied at every frame, and the memory stays where it stood after the first frames.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>

#include "hardening/game_run.h"
#include "hardening/resident_memory.h"
#include "machine/keyboard.h"
#include "sdl/sdl_host.h"

namespace lapo::testing {
namespace {

constexpr int kKeysToPress = 100'000;
constexpr int kKeysPerFrame = 2'000;  // far more than the buffer holds, far less than SDL's queue
constexpr int kSettledFrames = 10;
// A race frame polls once, and in the slowest gear a race frame lasts about 2.5 display
// frames: the 16 keys left in the buffer are taken within 40 display frames.
constexpr int kFramesToEmptyTheBuffer = 100;

struct Key {
  SDL_Keycode code;
  SDL_Scancode scancode;
};

// What the race does with them: the gears, and a key it ignores. None ends a race.
constexpr Key kRaceKeys[] = {{SDLK_s, SDL_SCANCODE_S},
                             {SDLK_d, SDL_SCANCODE_D},
                             {SDLK_f, SDL_SCANCODE_F},
                             {SDLK_g, SDL_SCANCODE_G},
                             {SDLK_x, SDL_SCANCODE_X}};

void press(const Key& key) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.state = SDL_PRESSED;
  event.key.keysym.sym = key.code;
  event.key.keysym.scancode = key.scancode;
  ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

std::string screenOf(const Machine& machine) {
  const std::string report = hooksOf(machine).describe();
  const auto at = report.find("\"screen\":\"");
  if (at == std::string::npos) return "";
  const auto start = at + 10;
  return report.substr(start, report.find('"', start) - start);
}

// The window host with a keyboard that never lets go: player 1, course 1, "s", then a flood of
// keys at every display frame of a race. Once all are pressed and the game has taken what the
// buffer still held, the window is closed.
class FloodingHost : public Host {
 public:
  void displayFrame(const Machine& machine) override {
    const std::string screen = screenOf(machine);
    if (pressed == kKeysToPress && framesAfterFlood++ > kFramesToEmptyTheBuffer) {
      throw QuitRequest{};  // the window's close button
    }
    if (screen == "race" && pressed < kKeysToPress) {
      const int count = std::min(kKeysPerFrame, kKeysToPress - pressed);
      for (int i = 0; i < count; ++i) press(kRaceKeys[(pressed + i) % std::size(kRaceKeys)]);
      pressed += count;
      if (++floodFrames == kSettledFrames) settled = memoryNow();
    } else if (screen != shownScreen) {
      pressMenuKey(screen);
    }
    shownScreen = screen;
    takenSinceFrame = 0;
    window.displayFrame(machine);
    queuedAfterFrame = std::max(queuedAfterFrame, queuedEvents());
  }

  std::optional<std::string> nextKey(InputMode mode, const Machine& machine) override {
    std::optional<std::string> key = window.nextKey(mode, machine);
    if (key) {
      mostTakenBetweenFrames = std::max(mostTakenBetweenFrames, ++takenSinceFrame);
      if (pressed == kKeysToPress) ++takenAfterFlood;
    }
    return key;
  }
  void beep() override { window.beep(); }
  void discardTypedKeys() override { window.discardTypedKeys(); }

  int pressed = 0;
  int floodFrames = 0;
  int takenSinceFrame = 0;
  int mostTakenBetweenFrames = 0;
  int queuedAfterFrame = 0;
  int framesAfterFlood = 0;
  int takenAfterFlood = 0;  // what the buffer held when the last keys were pressed
  Memory settled;

 private:
  void pressMenuKey(const std::string& screen) {
    if (screen == "select" || screen == "course") {
      press({SDLK_1, SDL_SCANCODE_1});
    } else if (screen == "drive") {
      press({SDLK_s, SDL_SCANCODE_S});
    } else if (screen == "results") {
      press({SDLK_x, SDL_SCANCODE_X});
    }
  }
  static int queuedEvents() {
    return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
  }

  struct DummyDrivers {
    DummyDrivers() {
      setenv("SDL_VIDEODRIVER", "dummy", 1);
      setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    ~DummyDrivers() {
      unsetenv("SDL_VIDEODRIVER");
      unsetenv("SDL_AUDIODRIVER");
    }
  } drivers_;
  SdlHost window{WindowSettings{1, false, false}};
  std::string shownScreen;
};

TEST(KeyFlood, AHundredThousandKeysInARaceNeverPassTheBufferOfSixteen) {
  InScratchDir dir;
  putRecordsOnDisk(registeredRecordBytes("TARO"));
  FloodingHost host;
  const RunResult result = runGame(host);
  const Memory last = memoryNow();
  ASSERT_EQ(result.status, 0);

  EXPECT_EQ(host.pressed, kKeysToPress);
  EXPECT_GT(host.floodFrames, kSettledFrames);
  EXPECT_LE(host.mostTakenBetweenFrames, static_cast<int>(kKeyBufferSize));
  EXPECT_GT(host.mostTakenBetweenFrames, 0) << "the race took keys from the flood";
  // The buffer was full when the flood stopped: the race went on taking exactly 16 keys.
  EXPECT_EQ(host.takenAfterFlood, static_cast<int>(kKeyBufferSize));
  EXPECT_EQ(host.queuedAfterFrame, 0) << "SDL's queue kept events past a frame";

  std::cout << "key flood: " << host.pressed << " keys over " << host.floodFrames
            << " frames, at most " << host.mostTakenBetweenFrames
            << " taken between frames; resident " << host.settled.resident / 1024 << " kB, then "
            << last.resident / 1024 << " kB\n";
  if (residentMeasuresTheGame()) {
    EXPECT_LE(last.resident - host.settled.resident, kAllowedGrowthBytes);
  }
  EXPECT_LE(last.heap - host.settled.heap, kAllowedGrowthBytes);
}

}  // namespace
}  // namespace lapo::testing
