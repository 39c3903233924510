// Parsing the command line, and its --help, from the one table of options.
#include "programs/options.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <type_traits>

#include "machine/utf8_path.h"

namespace lapo {

namespace {

using Part = OptionPart;
using Value = OptionValue;

// The player's data folder as each system names it (platform/player_folders.h).
#ifdef _WIN32
constexpr std::string_view kUserRecordsHelp =
    "keep the records in %APPDATA%\\LAPO, as the Start menu's\n"
    "LAPO starts the game";
#else
constexpr std::string_view kUserRecordsHelp =
    "keep the records in $XDG_DATA_HOME/lapo (~/.local/share/lapo),\n"
    "as the desktop's menu starts the game";
#endif

// The window's --ghost and --rival go with a headless run too; the window's keys do not.
constexpr std::array kOptions{
    OptionRow{"--scale",
              "",
              "N",
              Value::kNumber,
              &Options::scale,
              true,
              Part::kWindow,
              "draw each pixel N x N (default: the largest that fits, at most 3)",
              {},
              kLargestScale},
    OptionRow{"--fullscreen", "", "", Value::kNone, &Options::fullscreen, true, Part::kWindow,
              "start in full screen (F11 or Alt+Enter toggles it)"},
    OptionRow{"--aspect", "", "", Value::kNone, &Options::aspect, true, Part::kWindow,
              "show the picture at 4:3, as the old monitors did"},
    OptionRow{"--no-aspect", "", "", Value::kNone, &Options::noAspect, true, Part::kWindow,
              "show the picture at 640 x 400 (after --aspect was remembered)"},
    OptionRow{"--record", "", "FILE", Value::kPath, &Options::recordFile, true, Part::kWindow,
              "write every key of the session to FILE, as a script"},
    OptionRow{"--replay", "", "FILE", Value::kPath, &Options::replayFile, true, Part::kWindow,
              "play the script FILE in the window at the game's speed"},
    OptionRow{"--ghost", "", "", Value::kNone, &Options::ghost, false, Part::kWindow,
              "race beside the ghost of your best race (F2 hides and shows it)",
              "show the ghost in the dumps (\"ghost\"{png})"},
    OptionRow{"--rival", "", "FILE", Value::kPath, &Options::rivals, false, Part::kWindow,
              "race beside the ghost in FILE too, whoever drove it (up to 3\n"
              "times; on its own course only, and only once its keys check)",
              "race beside the ghost in FILE (\"rivals\" in the dumps)"},
    OptionRow{"--flicker", "", "", Value::kNone, &Options::flicker, true, Part::kWindow,
              "let the car flicker as it did on the old machine's screen"},
    OptionRow{"--verbose", "", "", Value::kNone, &Options::verbose, true, Part::kWindow,
              "let the display and sound libraries print their own messages"},
    OptionRow{"--headless", "", "", Value::kNone, &Options::headless, false, Part::kHeadless,
              "run without a window or sound"},
    OptionRow{"--script", "", "FILE", Value::kPath, &Options::script, false, Part::kHeadless,
              "take every key from the script FILE (needed with --headless)"},
    OptionRow{"--dump-dir", "", "DIR", Value::kPath, &Options::dumpDir, false, Part::kHeadless,
              "write dumps into DIR (default: the current directory)"},
    OptionRow{"--realtime", "", "", Value::kNone, &Options::realtime, false, Part::kHeadless,
              "run at the game's real speed instead of as fast as possible"},
    OptionRow{"--records-dir", "", "DIR", Value::kPath, &Options::recordsDir, false, Part::kBoth,
              "keep the records in DIR/lapo.dat (DIR is made when missing)"},
    OptionRow{"--user-records", "", "", Value::kNone, &Options::userRecords, false, Part::kBoth,
              kUserRecordsHelp},
    OptionRow{"--keys", "", "FILE", Value::kPath, &Options::keysFile, false, Part::kBoth,
              "bind other keys and gamepad buttons to the controls, one\n"
              "key.NAME=KEY or button.NAME=BUTTON a line (see the README)"},
    OptionRow{"--check-ghost", "", "FILE...", Value::kPaths, &Options::ghostChecks, false,
              Part::kGhosts,
              "drive each ghost file's keys again and say whether they\n"
              "give the laps and the total it claims (no window, no records)"},
    OptionRow{"--json", "", "", Value::kNone, &Options::json, false, Part::kGhosts,
              "print the checks as JSON"},
    OptionRow{"--watch", "", "FILE", Value::kPath, &Options::watchFile, true, Part::kGhosts,
              "play the ghost's race in FILE in the window at the game's\n"
              "speed (--rival beside it; q or closing the window ends it)"},
    OptionRow{"--clip", "", "FILE", Value::kPath, &Options::clipFile, false, Part::kClips,
              "write an animated GIF of a race to FILE, without a window:\n"
              "what the screen showed, at the game's own pace"},
    OptionRow{"--from-ghost", "", "FILE", Value::kPath, &Options::fromGhost, false, Part::kClips,
              "the race of the ghost in FILE (with --rival beside it)"},
    OptionRow{"--from-script", "", "FILE", Value::kPath, &Options::fromScript, false, Part::kClips,
              "the first race the script FILE plays, to the end of its\n"
              "results (with --ghost and --rival as in a race; the records\n"
              "are read, never written)"},
    OptionRow{"--fps",
              "",
              "N",
              Value::kNumber,
              &Options::fps,
              false,
              Part::kClips,
              "the clip's frames a second: 25, 30 (the default) or 50",
              {},
              50},
    OptionRow{"--help", "-h", "", Value::kNone, &Options::help, false, Part::kProgram,
              "show this text"},
    OptionRow{"--version", "", "", Value::kNone, &Options::version, false, Part::kProgram,
              "show the version"},
};

// --help's names take this many columns after the indent; a longer one is followed by two blanks.
constexpr std::size_t kNameColumns = 18;
constexpr std::string_view kIndent = "  ";

const OptionRow* findOption(std::string_view arg) {
  for (const OptionRow& row : kOptions) {
    if (arg == row.name || (!row.shortName.empty() && arg == row.shortName)) return &row;
  }
  return nullptr;
}

// Whether the command line set the option's field at all.
bool isGiven(const Options& options, const OptionTarget& target) {
  return std::visit(
      [&options](auto member) {
        const auto& field = options.*member;
        using Field = std::remove_cvref_t<decltype(field)>;
        if constexpr (std::is_same_v<Field, bool>) {
          return field;
        } else if constexpr (std::is_same_v<Field, int>) {
          return field != 0;
        } else {
          return !field.empty();
        }
      },
      target);
}

bool takeValue(const std::vector<std::string>& args, std::size_t& i, std::string& value,
               std::string& error) {
  if (i + 1 >= args.size() || args[i + 1].empty()) {
    error = args[i] + " needs a value";
    return false;
  }
  value = args[++i];
  return true;
}

bool takeNumber(const OptionRow& row, const std::string& text, int& number, std::string& error) {
  const auto [end, failed] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (failed != std::errc() || end != text.data() + text.size() || number < 1 ||
      number > row.highest) {
    error =
        std::string(row.name) + " takes a whole number from 1 to " + std::to_string(row.highest);
    return false;
  }
  return true;
}

// A file or folder goes into its field, or after the others of a repeated option.
void takePath(const OptionRow& row, std::filesystem::path path, Options& options) {
  if (const auto* one = std::get_if<std::filesystem::path Options::*>(&row.target)) {
    options.** one = std::move(path);
  } else {
    (options.*std::get<std::vector<std::filesystem::path> Options::*>(row.target))
        .push_back(std::move(path));
  }
}

// The option at args[i] and its value, if it takes one; a kPaths option collects the files
// that follow it.
bool takeOption(const OptionRow& row, const std::vector<std::string>& args, std::size_t& i,
                Options& options, std::vector<std::filesystem::path>*& collecting,
                std::string& error) {
  std::string text;
  switch (row.value) {
    case Value::kNone:
      options.*std::get<bool Options::*>(row.target) = true;
      return true;
    case Value::kPaths:
      collecting = &(options.*std::get<std::vector<std::filesystem::path> Options::*>(row.target));
      return true;
    case Value::kNumber:
      return takeValue(args, i, text, error) &&
             takeNumber(row, text, options.*std::get<int Options::*>(row.target), error);
    case Value::kPath:
      if (!takeValue(args, i, text, error)) return false;
      takePath(row, pathFromUtf8(text), options);
      return true;
  }
  return false;
}

bool checkGhostCombination(const Options& options, bool checkingGhosts, std::string& error) {
  Options alone;
  alone.ghostChecks = options.ghostChecks;
  alone.json = options.json;
  if (options.ghostChecks.empty()) {
    error = checkingGhosts ? "--check-ghost needs a ghost file" : "--json is for --check-ghost";
  } else if (!(options == alone)) {
    error = "--check-ghost goes alone (with --json at most): it plays no game";
  }
  return error.empty();
}

// What goes with a clip, which plays no game in a window, and with a ghost's race watched.
constexpr std::array<std::string_view, 10> kClipOptions{
    "--clip",    "--from-ghost", "--from-script", "--fps",         "--scale",
    "--flicker", "--ghost",      "--rival",       "--records-dir", "--user-records"};
constexpr std::array<std::string_view, 9> kWatchOptions{"--watch",     "--rival",      "--scale",
                                                        "--flicker",   "--fullscreen", "--aspect",
                                                        "--no-aspect", "--verbose",    "--keys"};

// The first option given that is not `allowed`, or nothing.
std::string optionBeside(const Options& options, std::span<const std::string_view> allowed) {
  for (const OptionRow& row : kOptions) {
    if (isGiven(options, row.target) &&
        std::find(allowed.begin(), allowed.end(), row.name) == allowed.end())
      return std::string(row.name);
  }
  return {};
}

bool checkClipCombination(const Options& options, std::string& error) {
  const bool clip = !options.clipFile.empty();
  const bool fromBoth = !options.fromGhost.empty() && !options.fromScript.empty();
  if (!clip && (!options.fromGhost.empty() || !options.fromScript.empty() || options.fps != 0)) {
    error = "--from-ghost, --from-script and --fps are for --clip";
  } else if (clip && (fromBoth || (options.fromGhost.empty() && options.fromScript.empty()))) {
    error = "--clip needs either --from-ghost FILE or --from-script FILE";
  } else if (const auto other = optionBeside(options, kClipOptions); clip && !other.empty()) {
    error = other + " does not go with --clip, which plays no game in a window";
  } else if (clip && options.scale > 2) {
    error = "--clip takes --scale 1 or 2";
  } else if (options.fps != 0 && options.fps != 25 && options.fps != 30 && options.fps != 50) {
    error = "--fps takes 25, 30 or 50";
  } else if (clip && options.ghost && !options.fromGhost.empty()) {
    error = "--ghost is for --from-script (a ghost's clip shows rivals with --rival)";
  } else if (const auto besideWatch = optionBeside(options, kWatchOptions);
             !options.watchFile.empty() && !besideWatch.empty()) {
    error = besideWatch + " does not go with --watch, which plays only the ghost's race";
  }
  return error.empty();
}

bool checkCombination(const Options& options, std::string& error) {
  if (options.rivals.size() > kMaxRivals) {
    error = "--rival is given at most " + std::to_string(kMaxRivals) + " times";
  } else if (options.headless && options.script.empty()) {
    error = "--headless needs --script FILE";
  } else if (!options.headless && !options.script.empty()) {
    error = "--script is for --headless runs (to play a script in the window, use --replay)";
  } else if (options.headless && (!options.recordFile.empty() || !options.replayFile.empty())) {
    error = "--record and --replay are for the window (a headless run's script is its record)";
  } else if (options.headless && !windowOnlyOption(options).empty()) {
    // The same rule in every build, the browser build's runner included.
    error = windowOnlyOption(options) + " is for the window, and a headless run has none";
  } else if (options.userRecords && !options.recordsDir.empty()) {
    error = "--records-dir and --user-records do not go together";
  } else if (!options.recordFile.empty() && !options.replayFile.empty()) {
    error = "--record and --replay do not go together";
  } else if (options.aspect && options.noAspect) {
    error = "--aspect and --no-aspect do not go together";
  } else {
    checkClipCombination(options, error);
  }
  return error.empty();
}

// One option's lines of --help: its name, and its words from the name's column on.
std::string helpLines(const OptionRow& row, std::string_view words, bool withWindow) {
  std::string label(row.name);
  if (!row.valueName.empty()) label += " " + std::string(row.valueName);
  std::string text(kIndent);
  text += label;
  text += std::string(label.size() < kNameColumns ? kNameColumns - label.size() : 2, ' ');
  const std::string continued = "\n" + std::string(kIndent.size() + kNameColumns, ' ');
  for (const char c : words) {
    text += c == '\n' ? continued : std::string(1, c);
  }
  // The build with no window writes no PNG either.
  const std::string_view png = "{png}";
  if (const auto at = text.find(png); at != std::string::npos) {
    text.replace(at, png.size(), withWindow ? " and the PNG" : "");
  }
  return text + "\n";
}

std::string partTitle(Part part, bool withWindow) {
  switch (part) {
    case Part::kWindow:
      return "Window:\n";
    case Part::kHeadless:
      return "Headless:\n";
    case Part::kBoth:
      return withWindow ? "Both:\n" : "Records:\n";
    case Part::kGhosts:
      return "Ghosts:\n";
    case Part::kClips:
      return "Clips:\n";
    case Part::kProgram:
      return "";
  }
  return "";
}

// A part of --help: its title, its options, and a blank line; the headless part ends with the
// options it shares with the window.
std::string partText(Part part, bool withWindow) {
  std::string text = partTitle(part, withWindow);
  for (const OptionRow& row : kOptions) {
    if (row.part == part && (withWindow || !row.windowOnly)) {
      text += helpLines(row, row.help, withWindow);
    }
  }
  if (part == Part::kHeadless) {
    for (const OptionRow& row : kOptions) {
      if (!row.headlessHelp.empty()) text += helpLines(row, row.headlessHelp, withWindow);
    }
  }
  return text + "\n";
}

}  // namespace

std::span<const OptionRow> optionTable() {
  return kOptions;
}

std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
  Options options;
  std::vector<std::filesystem::path>* collecting = nullptr;  // the files after --check-ghost
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (const OptionRow* row = findOption(arg)) {
      if (!takeOption(*row, args, i, options, collecting, error)) return std::nullopt;
    } else if (collecting != nullptr && arg.rfind("--", 0) != 0) {
      collecting->push_back(pathFromUtf8(arg));
    } else {
      error = "unknown option " + arg;
      return std::nullopt;
    }
  }
  if (options.help || options.version) return options;
  const bool checkingGhosts = collecting != nullptr;
  if (checkingGhosts || options.json) {
    return checkGhostCombination(options, checkingGhosts, error) ? std::optional(options)
                                                                 : std::nullopt;
  }
  if (!checkCombination(options, error)) return std::nullopt;
  return options;
}

std::string windowOnlyOption(const Options& options) {
  for (const OptionRow& row : kOptions) {
    if (row.windowOnly && isGiven(options, row.target)) return std::string(row.name);
  }
  return {};
}

std::string usageText(bool withWindow) {
  std::string text =
      withWindow ? "Usage: lapo [options]\n"
                   "A top-down racing game: pick a player and a course, drive three laps.\n"
                   "\n"
                 : "Usage: lapo --headless --script FILE [options]\n"
                   "A top-down racing game, run headless: the keys come from a script, the "
                   "screens\n"
                   "go to dumps. This build has no window; the game is played on its web page.\n"
                   "\n";
  if (withWindow) text += partText(Part::kWindow, withWindow);
  for (const Part part :
       {Part::kHeadless, Part::kBoth, Part::kGhosts, Part::kClips, Part::kProgram}) {
    text += partText(part, withWindow);
  }
  if (withWindow) {
    text +=
        "Keys: 1 and 3 steer, s d f g are the gears, q quits a menu or restarts a race;\n"
        "Pause (or leaving the window) pauses, F1 shows the keys and the gamepad's "
        "buttons,\n"
        "F2 hides or shows the ghost and the rivals, F3 binds other keys and buttons.\n";
  }
  text +=
      "Without --records-dir the records are kept in lapo.dat in the current directory;\n"
      "the best races (the ghosts) in the folder lapo.ghosts beside it.";
  if (withWindow) {
    text +=
        " The window's\n"
        "scale, 4:3 look, full screen, size and key bindings are kept in\n"
        "$XDG_CONFIG_HOME/lapo/window (~/.config/lapo/window); the options above win for\n"
        "their run.";
  }
  return text + "\n";
}

}  // namespace lapo
