// The window's settings kept between runs (scale, 4:3 look, full screen, the window's size),
// in the desktop's usual place: $XDG_CONFIG_HOME/lapo/window, or ~/.config/lapo/window. The
// file is written when the window closes; options on the command line win for their run.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "programs/options.h"
#include "hosts/picture_layout.h"

namespace lapo {

// The file's place from the two variables (either may be missing); nothing when neither
// gives an absolute directory.
std::optional<std::filesystem::path> settingsPath(const char* xdgConfigHome, const char* home);

// The settings a file's text holds, or nothing (and why in `error`) when it holds anything
// else than the settings this file writes: then the defaults are used.
std::optional<WindowSettings> parseSettings(std::string_view text, std::string& error);
std::string settingsText(const WindowSettings& settings);

// A missing file gives the defaults quietly; one that cannot be read or holds nonsense gives
// the defaults and one line on `warnings`. Never throws.
WindowSettings loadSettings(const std::filesystem::path& path, std::ostream& warnings);
// Writes the file whole or not at all (making its directory); a failure is one line on
// `warnings` and nothing more.
void saveSettings(const std::filesystem::path& path, const WindowSettings& settings,
                  std::ostream& warnings);

// What the window of this run opens with: the remembered settings, and over them what the
// command line asks for.
WindowSettings settingsForRun(const WindowSettings& remembered, const Options& options);

}  // namespace lapo
