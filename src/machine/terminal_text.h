// Text bound for a terminal: a name or a file's bytes shown with every control byte escaped, so
// that what a player or a file named cannot clear the screen, hide the rest of a line, or start
// a line of its own.
#pragma once

#include <string>
#include <string_view>

namespace lapo {

// `text` with each byte below 0x20 and 0x7F written as "\x" and two lower-case hex digits
// ("\x1b"); every other byte as it is.
std::string terminalText(std::string_view text);

}  // namespace lapo
