// Writes what the screen shows to a PNG file (640 x 400, 8-bit RGB).
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

#include "machine/compose.h"

namespace lapo {

// `rgb` holds one 0x00RRGGBB word per pixel, rows from the top, as composeScreen gives them.
// Throws std::runtime_error naming the file when it cannot be written. Built without libpng
// (the browser's build), it writes nothing.
void writePng(const std::filesystem::path& path, PictureView rgb);

}  // namespace lapo
