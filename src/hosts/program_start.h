// What the program sets up before anything else: how the system's signals and consoles treat it,
// and its command line as UTF-8 text.
#pragma once

#include <string>
#include <vector>

namespace lapo {

// The arguments after the program's name.
std::vector<std::string> startProgram(int argc, char** argv);

}  // namespace lapo
