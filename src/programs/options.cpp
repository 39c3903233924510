// Parsing the command line.
#include "programs/options.h"

#include <charconv>
#include <utility>

namespace lapo {

namespace {

bool takeValue(const std::vector<std::string>& args, std::size_t& i, std::string& value,
               std::string& error) {
  if (i + 1 >= args.size() || args[i + 1].empty()) {
    error = args[i] + " needs a value";
    return false;
  }
  value = args[++i];
  return true;
}

bool parseScale(const std::string& text, int& scale, std::string& error) {
  const auto [end, failed] = std::from_chars(text.data(), text.data() + text.size(), scale);
  if (failed != std::errc() || end != text.data() + text.size() || scale < 1 ||
      scale > kLargestScale) {
    error = "--scale takes a whole number from 1 to " + std::to_string(kLargestScale);
    return false;
  }
  return true;
}

bool checkGhostCombination(const Options& options, std::string& error) {
  Options alone;
  alone.ghostChecks = options.ghostChecks;
  alone.json = options.json;
  if (options.ghostChecks.empty()) {
    error = options.json ? "--json is for --check-ghost" : "--check-ghost needs a ghost file";
  } else if (!(options == alone)) {
    error = "--check-ghost goes alone (with --json at most): it plays no game";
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
  }
  return error.empty();
}

}  // namespace

std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
  Options options;
  bool checkingGhosts = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    std::string value;
    if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--version") {
      options.version = true;
    } else if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--realtime") {
      options.realtime = true;
    } else if (arg == "--fullscreen") {
      options.fullscreen = true;
    } else if (arg == "--aspect") {
      options.aspect = true;
    } else if (arg == "--no-aspect") {
      options.noAspect = true;
    } else if (arg == "--flicker") {
      options.flicker = true;
    } else if (arg == "--ghost") {
      options.ghost = true;
    } else if (arg == "--verbose") {
      options.verbose = true;
    } else if (arg == "--user-records") {
      options.userRecords = true;
    } else if (arg == "--json") {
      options.json = true;
    } else if (arg == "--check-ghost") {
      checkingGhosts = true;
    } else if (arg == "--rival") {
      if (!takeValue(args, i, value, error)) return std::nullopt;
      options.rivals.push_back(value);
    } else if (arg == "--script") {
      if (!takeValue(args, i, options.script, error)) return std::nullopt;
    } else if (arg == "--dump-dir") {
      if (!takeValue(args, i, options.dumpDir, error)) return std::nullopt;
    } else if (arg == "--record") {
      if (!takeValue(args, i, options.recordFile, error)) return std::nullopt;
    } else if (arg == "--replay") {
      if (!takeValue(args, i, options.replayFile, error)) return std::nullopt;
    } else if (arg == "--records-dir") {
      if (!takeValue(args, i, options.recordsDir, error)) return std::nullopt;
    } else if (arg == "--keys") {
      if (!takeValue(args, i, options.keysFile, error)) return std::nullopt;
    } else if (arg == "--scale") {
      if (!takeValue(args, i, value, error) || !parseScale(value, options.scale, error)) {
        return std::nullopt;
      }
    } else if (checkingGhosts && arg.rfind("--", 0) != 0) {
      options.ghostChecks.push_back(arg);  // every file after --check-ghost
    } else {
      error = "unknown option " + arg;
      return std::nullopt;
    }
  }
  if (options.help || options.version) return options;
  if (checkingGhosts || options.json) {
    return checkGhostCombination(options, error) ? std::optional(options) : std::nullopt;
  }
  if (!checkCombination(options, error)) return std::nullopt;
  return options;
}

// The first option given that only a window can take, or nothing.
std::string windowOnlyOption(const Options& options) {
  const std::pair<bool, const char*> taken[] = {
      {options.scale != 0, "--scale"},
      {options.fullscreen, "--fullscreen"},
      {options.aspect, "--aspect"},
      {options.noAspect, "--no-aspect"},
      {!options.recordFile.empty(), "--record"},
      {!options.replayFile.empty(), "--replay"},
      {options.flicker, "--flicker"},
      {options.verbose, "--verbose"},
  };
  for (const auto& [given, name] : taken) {
    if (given) return name;
  }
  return {};
}

std::string usageText(bool withWindow) {
  std::string text =
      withWindow ? "Usage: lapo [options]\n"
                   "A top-down racing game: pick a player and a course, drive three laps.\n"
                   "\n"
                   "Window:\n"
                   "  --scale N         draw each pixel N x N (default: the largest that fits, at "
                   "most 3)\n"
                   "  --fullscreen      start in full screen (F11 or Alt+Enter toggles it)\n"
                   "  --aspect          show the picture at 4:3, as the old monitors did\n"
                   "  --no-aspect       show the picture at 640 x 400 (after --aspect was "
                   "remembered)\n"
                   "  --record FILE     write every key of the session to FILE, as a script\n"
                   "  --replay FILE     play the script FILE in the window at the game's speed\n"
                   "  --ghost           race beside the ghost of your best race (F2 hides and "
                   "shows it)\n"
                   "  --rival FILE      race beside the ghost in FILE too, whoever drove it (up to "
                   "3\n"
                   "                    times; on its own course only, and only once its keys "
                   "check)\n"
                   "  --flicker         let the car flicker as it did on the old machine's "
                   "screen\n"
                   "  --verbose         let the display and sound libraries print their own "
                   "messages\n"
                   "\n"
                 : "Usage: lapo --headless --script FILE [options]\n"
                   "A top-down racing game, run headless: the keys come from a script, the "
                   "screens\n"
                   "go to dumps. This build has no window; the game is played on its web page.\n"
                   "\n";
  text +=
      "Headless:\n"
      "  --headless        run without a window or sound\n"
      "  --script FILE     take every key from the script FILE (needed with --headless)\n"
      "  --dump-dir DIR    write dumps into DIR (default: the current directory)\n"
      "  --realtime        run at the game's real speed instead of as fast as possible\n"
      "  --ghost           show the ghost in the dumps (\"ghost\"";
  // The build with no window writes no PNG either.
  text += withWindow ? " and the PNG)\n" : ")\n";
  text += "  --rival FILE      race beside the ghost in FILE (\"rivals\" in the dumps)\n\n";
  text += withWindow ? "Both:\n" : "Records:\n";
  text +=
      "  --records-dir DIR keep the records in DIR/lapo.dat (DIR is made when missing)\n"
      "  --user-records    keep the records in $XDG_DATA_HOME/lapo (~/.local/share/lapo),\n"
      "                    as the desktop's menu starts the game\n"
      "  --keys FILE       bind other keys and gamepad buttons to the controls, one\n"
      "                    key.NAME=KEY or button.NAME=BUTTON a line (see the README)\n"
      "\n"
      "Ghosts:\n"
      "  --check-ghost FILE...  drive each ghost file's keys again and say whether they\n"
      "                    give the laps and the total it claims (no window, no records)\n"
      "  --json            print the checks as JSON\n"
      "\n"
      "  --help            show this text\n"
      "  --version         show the version\n"
      "\n";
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
