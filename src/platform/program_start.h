// What the program sets up before anything else: how the system's signals and consoles treat it,
// and its command line as UTF-8 text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lapo {

// The arguments after the program's name.
std::vector<std::string> startProgram(int argc, char** argv);

// An error before the window opens, already written to stderr: on Windows, when nothing shows
// stderr (a shortcut with a wrong option), shown in a message box too.
void showStartError(std::string_view text);

}  // namespace lapo
