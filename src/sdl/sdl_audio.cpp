// The beep tone and the sound device it is queued on.
#include "sdl/sdl_audio.h"

namespace lapo {

SdlBeeper::SdlBeeper() : tone_(squareWave(kBeepTone)) {
  if (!audio_.started()) {
    failure_ = sdlFailure("no sound");
    return;
  }
  SDL_AudioSpec wanted{};
  wanted.freq = kBeepTone.sampleRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = 1024;
  SDL_AudioSpec obtained{};
  // No allowed changes: SDL converts to whatever the device takes.
  device_ = SdlAudioDevice(SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0));
  if (!device_) {
    failure_ = sdlFailure("no sound device");
    return;
  }
  SDL_PauseAudioDevice(device_.id(), 0);
}

void SdlBeeper::beep() {
  if (!device_) return;
  const auto toneBytes = static_cast<Uint32>(tone_.size() * sizeof(std::int16_t));
  if (SDL_GetQueuedAudioSize(device_.id()) > toneBytes / 2) return;
  SDL_QueueAudio(device_.id(), tone_.data(), toneBytes);
}

}  // namespace lapo
