// The window's settings kept between runs (scale, 4:3 look, full screen, the window's size, the
// player's key bindings), in the player's settings folder: $XDG_CONFIG_HOME/lapo/window, or
// ~/.config/lapo/window, or %APPDATA%\LAPO\window on Windows. The file is written when the window
// closes; options on the command line win for their run.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "hosts/picture_layout.h"
#include "programs/options.h"

namespace lapo {

// The file's name in the player's settings folder.
inline constexpr char kSettingsFileName[] = "window";

// The settings a file's text holds, or nothing (and why in `error`) when it holds anything
// else than the settings this file writes: then the defaults are used. The bindings' lines go
// to `keyBindings` as they stand, each on its line of the file (blank lines between), to be
// checked together.
std::optional<WindowSettings> parseSettings(std::string_view text, std::string& error,
                                            std::string* keyBindings = nullptr);
// The file's text, the bindings' lines (KeyBindings::text) at its end.
std::string settingsText(const WindowSettings& settings, std::string_view keyBindings = {});

// A missing file gives the defaults quietly; one that cannot be read or holds nonsense gives
// the defaults and one line on `warnings`, and so do bindings that are unknown or clash, for
// the bindings alone: the game's own keys, the window as the file says. Never throws.
// The bindings that stood good go to `keyBindings`, as their lines.
WindowSettings loadSettings(const std::filesystem::path& path, std::ostream& warnings,
                            std::string* keyBindings = nullptr);
// Writes the file whole or not at all (making its directory); a failure is one line on
// `warnings` and nothing more.
void saveSettings(const std::filesystem::path& path, const WindowSettings& settings,
                  std::ostream& warnings, std::string_view keyBindings = {});

// What the window of this run opens with: the remembered settings, and over them what the
// command line asks for.
WindowSettings settingsForRun(const WindowSettings& remembered, const Options& options);

}  // namespace lapo
