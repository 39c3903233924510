// The game in a window: the window host, with a replay in front of it or a recorder around it.
#include "app/window_runner.h"

#include <iostream>
#include <memory>
#include <optional>

#include "app/records_place.h"
#include "app/run_game.h"
#include "hosts/recording_host.h"
#include "sdl/sdl_host.h"

namespace lapo {

namespace {

WindowSettings windowSettings(const Options& options) {
  return {options.scale, options.fullscreen, options.aspect, options.verbose};
}

std::unique_ptr<SdlHost> openWindow(const Options& options) {
  try {
    return std::make_unique<SdlHost>(windowSettings(options));
  } catch (const DisplayError& error) {
    std::cerr << "lapo: " << error.what() << "\n"
              << "lapo: there seems to be no display; to play without one, run "
                 "lapo --headless --script FILE\n";
    return nullptr;
  }
}

void sayReplayEnded() {
  std::cerr << "lapo: the replay has ended; the keyboard has the game now\n";
}

}  // namespace

int runWindow(const Options& options) {
  Script replay;
  if (!options.replayFile.empty()) {
    try {
      replay = loadScript(options.replayFile);
    } catch (const ScriptError& error) {
      std::cerr << "lapo: " << error.what() << '\n';
      return kExitUsage;
    }
  }
  std::string placeError;
  const auto records = recordsPath(options.recordsDir, placeError);
  if (!records) {
    std::cerr << "lapo: " << placeError << '\n';
    return kExitFatal;
  }
  const std::unique_ptr<SdlHost> window = openWindow(options);
  if (!window) return kExitFatal;
  if (const auto note = window->scaleNote()) std::cerr << "lapo: " << *note << '\n';
  if (const auto silence = window->silence()) {
    std::cerr << "lapo: " << *silence << "; the game runs silent\n";
  }
  Host* host = window.get();
  std::optional<ReplayHost> replayer;
  std::optional<RecordingHost> recorder;
  try {
    if (!options.replayFile.empty())
      host = &replayer.emplace(std::move(replay), *host, sayReplayEnded);
    if (!options.recordFile.empty()) host = &recorder.emplace(*host, options.recordFile);
    return runGame(*host, {}, {}, *records).status;
  } catch (const FatalError& error) {
    std::cerr << "lapo: " << error.what() << '\n';
    return kExitFatal;
  }
}

}  // namespace lapo
