// Dump sets of the headless runner: the plane, the composed screen, the text layer, its
// colours and the state, each in its own file NAME.pgm, .png, .txt, .colours.txt, .json.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/machine.h"

namespace lapo {

void writeDumpSet(const std::filesystem::path& dir, std::string_view name,
                  const Machine& machine);

// The text layer as 25 lines of 80 columns of UTF-8, and the grid of its text colours.
std::string textLayerAsUtf8(const TextLayer& text);
std::string textColoursGrid(const TextLayer& text);
// A string as a JSON string literal (UTF-8 in, escapes for quotes and control characters).
std::string jsonString(std::string_view utf8);
// A number as JSON that reads back as the same float or double.
std::string jsonNumber(double value);
std::string jsonNumber(float value);

}  // namespace lapo
