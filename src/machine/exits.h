// The ways a program on the machine ends other than by returning: a quit request from outside,
// the program's own exit, a failure of the world outside, the end of the host's input; and the
// exit statuses they become.
#pragma once

#include <stdexcept>

namespace lapo {

inline constexpr int kExitFatal = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitInputEnded = 4;

// Thrown by a host when the player closes the window or the program is told to stop; it
// unwinds the program, which ends as if "q" had been pressed.
struct QuitRequest {};

// Thrown to end the program with an exit status (the program's own exit).
struct ProgramExit {
  int status = 0;
};

// A failure of the world outside (a file, the display) that ends the program with a message.
struct FatalError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Thrown by a host that has no more input to give (a script read to its end) when the program
// asks for a key once more.
struct InputEnded {};

}  // namespace lapo
