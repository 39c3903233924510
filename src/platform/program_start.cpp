// The program's start on POSIX systems (Windows has program_start_windows.cpp).
#include "platform/program_start.h"

#include <csignal>

namespace lapo {

std::vector<std::string> startProgram(int argc, char** argv) {
  // A write past the file-size limit (ulimit -f) then fails with EFBIG and is told like any other
  // write fault of the records file, instead of the signal killing the game without a word.
  std::signal(SIGXFSZ, SIG_IGN);
  return {argv + 1, argv + argc};
}

void showStartError(std::string_view /*text*/) {}  // a terminal or a log shows stderr

}  // namespace lapo
