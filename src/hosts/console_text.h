// The game's text on a Windows console: written as UTF-16 with WriteConsoleW, the one way every
// console shows a Japanese name, while text sent to a file or a pipe stays UTF-8 bytes.
#pragma once

#ifdef _WIN32
#include <cstdio>
#include <ostream>

namespace lapo {

// Sends `stream`'s text to the console that the C stream `file` writes to, when it writes to a
// console; otherwise leaves it as it is. The stream's own buffer comes back at the program's end.
void writeToConsoleAsUtf16(std::ostream& stream, std::FILE* file);

}  // namespace lapo
#endif
