// Reading and writing the window's settings file.
#include "programs/window_settings_file.h"

#include <charconv>
#include <fstream>
#include <ostream>
#include <sstream>
#include <system_error>

namespace lapo {

namespace {

constexpr char kFileName[] = "window";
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

}  // namespace

std::optional<std::filesystem::path> settingsPath(const char* xdgConfigHome, const char* home) {
  // A relative XDG_CONFIG_HOME is to be ignored, as the desktop's rules say.
  if (xdgConfigHome != nullptr && xdgConfigHome[0] == '/') {
    return std::filesystem::path(xdgConfigHome) / "lapo" / kFileName;
  }
  if (home != nullptr && home[0] == '/') {
    return std::filesystem::path(home) / ".config" / "lapo" / kFileName;
  }
  return std::nullopt;
}

std::optional<WindowSettings> parseSettings(std::string_view text, std::string& error) {
  WindowSettings settings;
  int lineNo = 0;
  while (!text.empty()) {
    ++lineNo;
    const auto end = text.find('\n');
    const std::string_view line = trimmed(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (line.empty() || line.front() == '#') continue;
    const auto equals = line.find('=');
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
  return settings;
}

std::string settingsText(const WindowSettings& settings) {
  std::ostringstream out;
  out << "# lapo's window as it was last left; options on the command line win for their run\n"
      << "scale=" << settings.scale << '\n'
      << "aspect=" << (settings.aspect ? "yes" : "no") << '\n'
      << "fullscreen=" << (settings.fullscreen ? "yes" : "no") << '\n'
      << "width=" << settings.width << '\n'
      << "height=" << settings.height << '\n';
  return out.str();
}

WindowSettings loadSettings(const std::filesystem::path& path, std::ostream& warnings) {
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
  if (error.empty()) settings = parseSettings(text, error);
  if (settings) return *settings;
  warnings << "lapo: the window's settings in " << path.string() << " are not used (" << error
           << "); the window opens as by default\n";
  return {};
}

void saveSettings(const std::filesystem::path& path, const WindowSettings& settings,
                  std::ostream& warnings) {
  std::error_code failed;
  std::filesystem::create_directories(path.parent_path(), failed);
  const std::filesystem::path fresh = path.string() + ".new";
  if (!failed) {
    std::ofstream out(fresh, std::ios::binary | std::ios::trunc);
    out << settingsText(settings);
    out.close();
    if (!out) failed = std::make_error_code(std::errc::io_error);
  }
  if (!failed) std::filesystem::rename(fresh, path, failed);
  if (!failed) return;
  std::filesystem::remove(fresh, failed);
  warnings << "lapo: the window's settings cannot be kept in " << path.string() << '\n';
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
