// The game in a window: the window host, with a replay in front of it or a recorder around it.
#include "programs/window_runner.h"

#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>

#include "app/run_game.h"
#include "hosts/app_data_folder.h"
#include "hosts/recording_host.h"
#include "programs/records_place.h"
#include "programs/window_settings_file.h"
#include "sdl/sdl_host.h"

namespace lapo {

namespace {

std::optional<std::filesystem::path> settingsFile() {
#ifdef _WIN32
  if (const auto folder = appDataFolder()) return *folder / "window";
  return std::nullopt;
#else
  return settingsPath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
#endif
}

WindowSettings windowSettings(const Options& options) {
  const auto path = settingsFile();
  const WindowSettings remembered = path ? loadSettings(*path, std::cerr) : WindowSettings{};
  WindowSettings settings = settingsForRun(remembered, options);
  settings.verbose = options.verbose;
  return settings;
}

// The window is remembered as it was when it closed, however the game ended.
void rememberWindow(const SdlHost& window) {
  if (const auto path = settingsFile()) saveSettings(*path, window.windowNow(), std::cerr);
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

int playInWindow(SdlHost& window, const Options& options, Script replay,
                 const std::filesystem::path& records) {
  Host* host = &window;
  std::optional<ReplayHost> replayer;
  std::optional<RecordingHost> recorder;
  try {
    if (!options.replayFile.empty())
      host = &replayer.emplace(std::move(replay), *host, sayReplayEnded);
    if (!options.recordFile.empty()) host = &recorder.emplace(*host, options.recordFile);
    return runGame(*host, {}, {}, RunSettings{options.ghost, records}).status;
  } catch (const FatalError& error) {
    std::cerr << "lapo: " << error.what() << '\n';
    return kExitFatal;
  }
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
  const auto records = recordsPath(options, placeError);
  if (!records) {
    std::cerr << "lapo: " << placeError << '\n';
    return kExitFatal;
  }
  const std::unique_ptr<SdlHost> window = openWindow(options);
  if (!window) return kExitFatal;
  window->setFlicker(options.flicker);
  if (const auto note = window->scaleNote()) std::cerr << "lapo: " << *note << '\n';
  if (const auto silence = window->silence()) {
    std::cerr << "lapo: " << *silence << "; the game runs silent\n";
  }
  const int status = playInWindow(*window, options, std::move(replay), *records);
  rememberWindow(*window);
  return status;
}

}  // namespace lapo
