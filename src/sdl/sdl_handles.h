// Owners for the SDL objects the window host holds: each is released by its own SDL call when
// its owner goes, in the reverse order of creation.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

namespace lapo {

// The message of the last SDL failure, with what was being tried.
inline std::string sdlFailure(const std::string& what) {
  return what + ": " + SDL_GetError();
}

// SDL as a whole: shut down last, which also ends what SDL started on its own (the session
// bus it asks about input methods and the screen saver).
class SdlLibrary {
 public:
  SdlLibrary() = default;
  ~SdlLibrary() { SDL_Quit(); }
  SdlLibrary(const SdlLibrary&) = delete;
  SdlLibrary& operator=(const SdlLibrary&) = delete;
};

// One initialised SDL subsystem (video, audio); an owner that failed to start holds nothing.
class SdlSubsystem {
 public:
  explicit SdlSubsystem(Uint32 flags) : flags_(SDL_InitSubSystem(flags) == 0 ? flags : 0) {}
  ~SdlSubsystem() {
    if (flags_ != 0) SDL_QuitSubSystem(flags_);
  }
  SdlSubsystem(const SdlSubsystem&) = delete;
  SdlSubsystem& operator=(const SdlSubsystem&) = delete;
  bool started() const { return flags_ != 0; }

 private:
  Uint32 flags_;
};

struct SdlWindowDeleter {
  void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};
struct SdlRendererDeleter {
  void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
};
struct SdlTextureDeleter {
  void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
};

using SdlWindowPtr = std::unique_ptr<SDL_Window, SdlWindowDeleter>;
using SdlRendererPtr = std::unique_ptr<SDL_Renderer, SdlRendererDeleter>;
using SdlTexturePtr = std::unique_ptr<SDL_Texture, SdlTextureDeleter>;

// An opened audio output device; closed when the owner goes.
class SdlAudioDevice {
 public:
  SdlAudioDevice() = default;
  explicit SdlAudioDevice(SDL_AudioDeviceID id) : id_(id) {}
  ~SdlAudioDevice() { reset(); }
  SdlAudioDevice(SdlAudioDevice&& other) noexcept : id_(other.id_) { other.id_ = 0; }
  SdlAudioDevice& operator=(SdlAudioDevice&& other) noexcept {
    if (this != &other) {
      reset();
      id_ = other.id_;
      other.id_ = 0;
    }
    return *this;
  }
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

  SDL_AudioDeviceID id() const { return id_; }
  explicit operator bool() const { return id_ != 0; }

 private:
  void reset() {
    if (id_ != 0) SDL_CloseAudioDevice(id_);
    id_ = 0;
  }
  SDL_AudioDeviceID id_ = 0;
};

// Text input (and with it the input method) switched on for as long as the owner lives.
class SdlTextInput {
 public:
  SdlTextInput() { SDL_StartTextInput(); }
  ~SdlTextInput() { SDL_StopTextInput(); }
  SdlTextInput(const SdlTextInput&) = delete;
  SdlTextInput& operator=(const SdlTextInput&) = delete;
};

}  // namespace lapo
