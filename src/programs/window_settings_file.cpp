// Reading and writing the window's settings file.
#include "programs/window_settings_file.h"

#include <charconv>
#include <fstream>
#include <ostream>
#include <sstream>
#include <system_error>

#include "app/host_controls.h"
#include "hosts/key_bindings.h"
#include "machine/terminal_text.h"
#include "machine/utf8_path.h"

namespace lapo {

namespace {

constexpr std::size_t kLongestFile = 4096;
constexpr int kLargestSide = 16384;

std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

bool readNumber(std::string_view text, int lowest, int highest, int& value) {
  int number = 0;
  const auto [end, failed] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (failed != std::errc() || end != text.data() + text.size()) return false;
  if (number < lowest || number > highest) return false;
  value = number;
  return true;
}

bool readYesNo(std::string_view text, bool& value) {
  if (text != "yes" && text != "no") return false;
  value = text == "yes";
  return true;
}

bool readSetting(std::string_view name, std::string_view value, WindowSettings& settings) {
  if (name == "scale") return readNumber(value, 0, kLargestScale, settings.scale);
  if (name == "aspect") return readYesNo(value, settings.aspect);
  if (name == "fullscreen") return readYesNo(value, settings.fullscreen);
  if (name == "width") return readNumber(value, 0, kLargestSide, settings.width);
  if (name == "height") return readNumber(value, 0, kLargestSide, settings.height);
  return false;
}

// A broken binding costs the bindings, not the window: one line, and the game's own keys.
std::string checkedBindings(const std::filesystem::path& path, const std::string& lines,
                            std::ostream& warnings) {
  KeyBindings bindings = gameBindings();
  std::string why;
  if (bindings.takeText(lines, why)) return bindings.text();
  warnings << "lapo: "
           << terminalText("the key bindings in " + utf8Text(path) + " are not used (" + why +
                           "); the game's own keys are")
           << '\n';
  return {};
}

}  // namespace

std::optional<WindowSettings> parseSettings(std::string_view text, std::string& error,
                                            std::string* keyBindings) {
  WindowSettings settings;
  std::string bindings;
  int lineNo = 0;
  while (!text.empty()) {
    ++lineNo;
    const auto end = text.find('\n');
    const std::string_view line = trimmed(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    // The bindings are checked together once the file is read, each on its own line still.
    const auto equals = line.find('=');
    const bool binding = KeyBindings::isBindingLine(trimmed(line.substr(0, equals)));
    bindings += binding ? std::string(line) + "\n" : "\n";
    if (line.empty() || line.front() == '#' || binding) continue;
    const bool taken =
        equals != std::string_view::npos &&
        readSetting(trimmed(line.substr(0, equals)), trimmed(line.substr(equals + 1)), settings);
    if (!taken) {
      error = "line " + std::to_string(lineNo) + " is not a setting";
      return std::nullopt;
    }
  }
  if ((settings.width == 0) != (settings.height == 0)) {
    error = "the window's width and height go together";
    return std::nullopt;
  }
  if (keyBindings != nullptr) {
    const bool none = bindings.find_first_not_of('\n') == std::string::npos;
    *keyBindings = none ? std::string() : bindings;
  }
  return settings;
}

std::string settingsText(const WindowSettings& settings, std::string_view keyBindings) {
  std::ostringstream out;
  out << "# lapo's window as it was last left; options on the command line win for their run\n"
      << "scale=" << settings.scale << '\n'
      << "aspect=" << (settings.aspect ? "yes" : "no") << '\n'
      << "fullscreen=" << (settings.fullscreen ? "yes" : "no") << '\n'
      << "width=" << settings.width << '\n'
      << "height=" << settings.height << '\n'
      << keyBindings;
  return out.str();
}

WindowSettings loadSettings(const std::filesystem::path& path, std::ostream& warnings,
                            std::string* keyBindings) {
  std::error_code missing;
  if (!std::filesystem::exists(path, missing)) return {};
  std::ifstream in(path, std::ios::binary);
  std::string text(kLongestFile + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(in.gcount()));
  std::string error;
  if (in.bad() || (!in.eof() && in.fail()) || !in.is_open()) {
    error = "it cannot be read";
  } else if (text.size() > kLongestFile) {
    error = "it is too long";
  }
  std::optional<WindowSettings> settings;
  std::string bindings;
  if (error.empty()) settings = parseSettings(text, error, &bindings);
  if (settings) {
    const std::string checked = checkedBindings(path, bindings, warnings);
    if (keyBindings != nullptr) *keyBindings = checked;
    return *settings;
  }
  warnings << "lapo: "
           << terminalText("the window's settings in " + utf8Text(path) + " are not used (" +
                           error + "); the window opens as by default")
           << '\n';
  return {};
}

void saveSettings(const std::filesystem::path& path, const WindowSettings& settings,
                  std::ostream& warnings, std::string_view keyBindings) {
  std::error_code failed;
  std::filesystem::create_directories(path.parent_path(), failed);
  std::filesystem::path fresh = path;
  fresh += ".new";
  if (!failed) {
    std::ofstream out(fresh, std::ios::binary | std::ios::trunc);
    out << settingsText(settings, keyBindings);
    out.close();
    if (!out) failed = std::make_error_code(std::errc::io_error);
  }
  if (!failed) std::filesystem::rename(fresh, path, failed);
  if (!failed) return;
  std::filesystem::remove(fresh, failed);
  warnings << "lapo: " << terminalText("the window's settings cannot be kept in " + utf8Text(path))
           << '\n';
}

WindowSettings settingsForRun(const WindowSettings& remembered, const Options& options) {
  WindowSettings settings = remembered;
  if (options.scale > 0) {
    // An asked-for scale gives the window its size.
    settings.scale = options.scale;
    settings.width = settings.height = 0;
  }
  if (options.fullscreen) settings.fullscreen = true;
  if (options.aspect) settings.aspect = true;
  if (options.noAspect) settings.aspect = false;
  if (settings.aspect != remembered.aspect && settings.width > 0 && settings.height > 0) {
    // The window takes the other look at the scale its picture had.
    settings.scale = pictureScale(remembered.width, remembered.height, remembered.aspect);
    settings.width = settings.height = 0;
  }
  return settings;
}

}  // namespace lapo
