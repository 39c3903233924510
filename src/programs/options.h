// The command line: a handful of options, none of which changes how the game plays, in one table
// that the parser, the refusals of a build with no window and --help all read.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace lapo {

// The largest whole scale the window takes (--scale, and the settings it remembers).
inline constexpr int kLargestScale = 16;
inline constexpr std::size_t kMaxRivals = 3;

// Every file and folder named on the command line is a path made once from the command line's
// UTF-8 (pathFromUtf8), and named in messages by its UTF-8 again (utf8Text).
struct Options {
  bool help = false;
  bool version = false;
  bool headless = false;
  std::filesystem::path script;   // --script FILE: the headless runner's input
  std::filesystem::path dumpDir;  // --dump-dir DIR: where dumps go (default: the current directory)
  bool realtime = false;
  int scale = 0;  // --scale N; 0 picks the largest that fits the desktop
  bool fullscreen = false;
  bool aspect = false;               // --aspect: 4:3 as the old monitors showed it
  bool noAspect = false;             // --no-aspect: 640 x 400 as it is, whatever was remembered
  std::filesystem::path recordFile;  // --record FILE
  std::filesystem::path replayFile;  // --replay FILE
  bool flicker = false;              // --flicker: show the car half drawn as the old machine did
  bool ghost = false;                // --ghost: race beside the ghost of the driver's best race
  std::filesystem::path recordsDir;  // --records-dir DIR: lapo.dat there, not in the current one
  bool userRecords = false;          // --user-records: lapo.dat in the player's data folder
  std::filesystem::path keysFile;    // --keys FILE: the player's key bindings for this run
  bool verbose = false;              // --verbose: the libraries' own messages on stderr too
  std::vector<std::filesystem::path> rivals;       // --rival FILE, up to kMaxRivals
  std::vector<std::filesystem::path> ghostChecks;  // --check-ghost FILE...: checked, no game
  bool json = false;                               // --json: the checks as JSON
  std::filesystem::path watchFile;   // --watch FILE: a ghost's race played in the window
  std::filesystem::path clipFile;    // --clip FILE: a GIF of a race; no game is played
  std::filesystem::path fromGhost;   // --from-ghost FILE: the clip's race is the ghost's
  std::filesystem::path fromScript;  // --from-script FILE: the clip's race is the script's
  int fps = 0;                       // --fps N: the clip's frames a second (0: the default)
  bool operator==(const Options&) const = default;
};

// What an option takes after its name.
enum class OptionValue {
  kNone,    // a switch
  kNumber,  // a whole number from 1 to the row's `highest`
  kPath,    // one file or folder
  kPaths,   // every file after it that is no option
};

// The part of --help that lists an option.
enum class OptionPart { kWindow, kHeadless, kBoth, kGhosts, kClips, kProgram };

// Where an option's value goes in Options.
using OptionTarget = std::variant<bool Options::*, int Options::*, std::filesystem::path Options::*,
                                  std::vector<std::filesystem::path> Options::*>;

struct OptionRow {
  std::string_view name;       // "--scale"
  std::string_view shortName;  // "-h", or empty
  std::string_view valueName;  // "N", "FILE", "DIR", "FILE...", as --help shows it
  OptionValue value;
  OptionTarget target;
  bool windowOnly;  // refused in a headless run, and left out of a build with no window
  OptionPart part;
  std::string_view help;  // its lines in --help ("{png}" is " and the PNG" where there is one)
  // Listed again under "Headless:", in these words, when it goes with both.
  std::string_view headlessHelp = {};
  int highest = 0;  // the largest number a kNumber takes
};

// Every option the game takes, in the order --help lists each part's.
std::span<const OptionRow> optionTable();

// Nothing and a message on stderr for a command line it cannot take.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error);
// The first option of the table given that only the window takes ("--scale"...), or nothing.
std::string windowOnlyOption(const Options& options);
// --help's text: without the window's options and keys for a build that has no window.
std::string usageText(bool withWindow = true);

}  // namespace lapo
