// The command line: a handful of options, none of which changes how the game plays.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace lapo {

// The largest whole scale the window takes (--scale, and the settings it remembers).
inline constexpr int kLargestScale = 16;
inline constexpr std::size_t kMaxRivals = 3;

struct Options {
  bool help = false;
  bool version = false;
  bool headless = false;
  std::string script;   // --script FILE: the headless runner's input
  std::string dumpDir;  // --dump-dir DIR: where dumps go (default: the current directory)
  bool realtime = false;
  int scale = 0;  // --scale N; 0 picks the largest that fits the desktop
  bool fullscreen = false;
  bool aspect = false;       // --aspect: 4:3 as the old monitors showed it
  bool noAspect = false;     // --no-aspect: 640 x 400 as it is, whatever was remembered
  std::string recordFile;    // --record FILE
  std::string replayFile;    // --replay FILE
  bool flicker = false;      // --flicker: show the car half drawn as the old machine did
  bool ghost = false;        // --ghost: race beside the ghost of the driver's best race
  std::string recordsDir;    // --records-dir DIR: lapo.dat there instead of the current directory
  bool userRecords = false;  // --user-records: lapo.dat in the player's data folder
  std::string keysFile;      // --keys FILE: the player's key bindings for this run
  bool verbose = false;      // --verbose: the libraries' own messages on stderr too
  std::vector<std::string> rivals;       // --rival FILE, up to kMaxRivals: ghosts raced beside
  std::vector<std::string> ghostChecks;  // --check-ghost FILE...: ghosts to check, no game
  bool json = false;                     // --json: the checks as JSON
  bool operator==(const Options&) const = default;
};

// Nothing and a message on stderr for a command line it cannot take.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error);
// The first option given that only the window takes ("--scale"...), or nothing.
std::string windowOnlyOption(const Options& options);
// --help's text: without the window's options and keys for a build that has no window.
std::string usageText(bool withWindow = true);

}  // namespace lapo
