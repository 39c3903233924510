// The game's text on a Windows console: written as UTF-16 with WriteConsoleW, the one way every
// console shows a Japanese name, while text sent to a file or a pipe stays UTF-8 bytes.
#pragma once

#ifdef _WIN32
#include <cstdio>
#include <memory>
#include <streambuf>

namespace lapo {

// A stream buffer that writes UTF-8 text to the console that the C stream `file` writes to, as
// UTF-16; nothing when `file` writes to a file or a pipe (or nowhere).
std::unique_ptr<std::streambuf> consoleTextBuffer(std::FILE* file);

}  // namespace lapo
#endif
