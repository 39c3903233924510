// The game in a window: the window host, with a replay in front of it or a recorder around it.
#include "programs/window_runner.h"

#include <iostream>
#include <memory>
#include <optional>

#include "app/ghost_check.h"
#include "app/host_controls.h"
#include "app/race_clip.h"
#include "app/run_game.h"
#include "headless/recording_host.h"
#include "machine/terminal_text.h"
#include "machine/utf8_path.h"
#include "platform/player_folders.h"
#include "programs/keys_file.h"
#include "programs/records_place.h"
#include "programs/window_icon.h"
#include "programs/window_settings_file.h"
#include "sdl/sdl_host.h"

namespace lapo {

namespace {

std::optional<std::filesystem::path> settingsFile() {
  const auto folder = playerFolders().settings;
  if (!folder) return std::nullopt;
  return *folder / kSettingsFileName;
}

WindowSettings windowSettings(const Options& options, std::string& keyBindings) {
  const auto path = settingsFile();
  const WindowSettings remembered =
      path ? loadSettings(*path, std::cerr, &keyBindings) : WindowSettings{};
  WindowSettings settings = settingsForRun(remembered, options);
  settings.verbose = options.verbose;
  return settings;
}

// The window is remembered as it was when it closed, however the game ended, with the keys as
// the player left them.
void rememberWindow(const SdlHost& window) {
  if (const auto path = settingsFile()) {
    saveSettings(*path, window.windowNow(), std::cerr, window.bindings().text());
  }
}

// The keys of a keys file win for their run over the remembered ones, which were checked as
// they were read.
KeyBindings bindingsForRun(const std::string& rememberedLines, std::optional<KeyBindings> asked) {
  if (asked) return std::move(*asked);
  KeyBindings remembered = gameBindings();
  std::string why;
  remembered.takeText(rememberedLines, why);
  return remembered;
}

std::unique_ptr<SdlHost> openWindow(const WindowSettings& settings) {
  try {
    return std::make_unique<SdlHost>(settings, WindowIdentity{LAPO_APP_ID, windowIcon()});
  } catch (const DisplayError& error) {
    std::cerr << "lapo: " << error.what() << "\n"
              << "lapo: there seems to be no display; to play without one, run "
                 "lapo --headless --script FILE\n";
    return nullptr;
  }
}

// The records' messages name the file wherever the game was started from.
std::filesystem::path wholePath(const std::filesystem::path& path) {
  std::error_code error;
  auto whole = std::filesystem::absolute(path, error);
  return error ? path : whole.lexically_normal();
}

void sayReplayEnded() {
  std::cerr << "lapo: the replay has ended; the keyboard has the game now\n";
}

// --watch: the ghost's race at the game's pace, its last picture held until a key.
int watchInWindow(SdlHost& window, const GhostRecord& ghost, const Options& options) {
  try {
    playGhostRace(window, ghost, options.rivals, tellRivalOnTerminal,
                  [&window](const Machine& machine) { window.holdMessage(machine); });
  } catch (const QuitRequest&) {
    // "q" or the window's close ends the watching as it ends a game.
  }
  return 0;
}

int playInWindow(SdlHost& window, const Options& options, Script replay, const RunSettings& run) {
  Host* host = &window;
  std::optional<ReplayHost> replayer;
  std::optional<RecordingHost> recorder;
  try {
    if (!options.replayFile.empty())
      host = &replayer.emplace(std::move(replay), *host, sayReplayEnded);
    if (!options.recordFile.empty()) host = &recorder.emplace(*host, options.recordFile);
    return runGame(*host, {}, {}, run).status;
  } catch (const FatalError& error) {
    std::cerr << "lapo: " << terminalText(error.what()) << '\n';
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
      std::cerr << "lapo: " << terminalText(error.what()) << '\n';
      return kExitUsage;
    }
  }
  std::optional<GhostCheck> watched;
  if (!options.watchFile.empty()) {
    watched = checkGhostFile(options.watchFile);
    if (!watched->checked) {
      std::cerr << "lapo: " << checkLine(utf8Text(options.watchFile), *watched) << '\n';
      return kExitFatal;
    }
  }
  std::optional<KeyBindings> keys;
  if (!options.keysFile.empty()) {
    std::string why;
    if (!(keys = loadKeysFile(options.keysFile, why))) {
      std::cerr << "lapo: " << terminalText(why) << '\n';
      return kExitUsage;
    }
  }
  // A records folder that cannot be made is told in the window, as the records' other faults.
  RunSettings run{
      .ghost = options.ghost, .recordsPath = kRecordsFileName, .rivals = options.rivals};
  if (const auto records = recordsPath(options, run.startFault))
    run.recordsPath = wholePath(*records);
  std::string rememberedKeys;
  const std::unique_ptr<SdlHost> window = openWindow(windowSettings(options, rememberedKeys));
  if (!window) {
    if (!run.startFault.empty()) std::cerr << "lapo: " << terminalText(run.startFault) << '\n';
    return kExitFatal;
  }
  window->setFlicker(options.flicker);
  window->setBindings(bindingsForRun(rememberedKeys, std::move(keys)));
  window->offerKeysScreen();
  // Only a scale asked for on the command line is told: one lowered from the remembered window
  // (taking the 4:3 look in a window that had fitted without it) is the window's own business.
  if (const auto note = window->scaleNote(); note && options.scale > 0) {
    std::cerr << "lapo: " << *note << '\n';
  }
  if (const auto silence = window->silence()) {
    std::cerr << "lapo: " << *silence << "; the game runs silent\n";
  }
  const int status = watched ? watchInWindow(*window, *watched->ghost, options)
                             : playInWindow(*window, options, std::move(replay), run);
  rememberWindow(*window);
  return status;
}

}  // namespace lapo
