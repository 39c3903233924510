// The beep: a short square-wave tone queued on the sound device, so that the game goes on
// while it sounds. Without a sound device the game runs silent.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hosts/square_wave.h"
#include "sdl/sdl_handles.h"

namespace lapo {

class SdlBeeper {
 public:
  SdlBeeper();

  // Queues one tone. A beep that comes while the last one has hardly begun is dropped, so that
  // a run of crashes cannot pile up seconds of sound behind the game.
  void beep();
  bool silent() const { return !device_; }
  // Why there is no sound, for the one message that says so.
  const std::string& failure() const { return failure_; }

 private:
  SdlSubsystem audio_{SDL_INIT_AUDIO};
  SdlAudioDevice device_;
  std::vector<std::int16_t> tone_;
  std::string failure_;
};

}  // namespace lapo
