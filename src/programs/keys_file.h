// The player's key bindings in a file of their own (--keys FILE), as the window's settings keep
// them: one "key.NAME=KEY" or "button.NAME=BUTTON" a line.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "hosts/key_bindings.h"

namespace lapo {

// The game's own bindings with the file's over them, or nothing with `why` (the file cannot be
// read, or a binding is unknown or clashes).
std::optional<KeyBindings> loadKeysFile(const std::filesystem::path& path, std::string& why);

}  // namespace lapo
