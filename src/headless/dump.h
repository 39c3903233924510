// Dump sets of the headless runner: the plane, the composed screen, the text layer, its
// colours and the state, each in its own file NAME.pgm, .png, .txt, .colours.txt, .json.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "machine/machine.h"

namespace lapo {

void writeDumpSet(const std::filesystem::path& dir, std::string_view name, const Machine& machine);

// The text layer as 25 lines of 80 columns of UTF-8, and the grid of its text colours.
std::string textLayerAsUtf8(const TextLayer& text);
std::string textColoursGrid(const TextLayer& text);

}  // namespace lapo
