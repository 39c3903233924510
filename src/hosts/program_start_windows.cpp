// The program's start on Windows. The game is a windowed program, so started from Explorer it has
// no console; started from cmd.exe or PowerShell it writes its help, messages and the headless
// runner's output to that console. The command line is read wide and made UTF-8.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <memory>

#include "hosts/program_start.h"

namespace lapo {

namespace {

bool hasHandle(DWORD which) {
  const HANDLE handle = GetStdHandle(which);
  return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

// The game joins the console of the program that started it, when there is one, so that Ctrl+C
// there reaches it; output already sent to a file or a pipe stays there, and the rest goes to
// that console.
void useParentConsole() {
  const bool out = hasHandle(STD_OUTPUT_HANDLE);
  const bool err = hasHandle(STD_ERROR_HANDLE);
  if (AttachConsole(ATTACH_PARENT_PROCESS)) {
    if (!out && std::freopen("CONOUT$", "w", stdout) != nullptr) {
      setvbuf(stdout, nullptr, _IONBF, 0);
    }
    if (!err && std::freopen("CONOUT$", "w", stderr) != nullptr) {
      setvbuf(stderr, nullptr, _IONBF, 0);
    }
  }
  SetConsoleOutputCP(CP_UTF8);
  // The game writes "\n" as its line ends, as on every other system.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}

std::string utf8(const wchar_t* wide) {
  const int length = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  if (length <= 1) return {};
  std::string text(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), length, nullptr, nullptr);
  text.pop_back();  // the terminating zero
  return text;
}

}  // namespace

std::vector<std::string> startProgram(int argc, char** argv) {
  useParentConsole();
  int count = 0;
  const std::unique_ptr<LPWSTR, decltype(&LocalFree)> wide(
      CommandLineToArgvW(GetCommandLineW(), &count), &LocalFree);
  if (!wide) return {argv + 1, argv + argc};
  std::vector<std::string> args;
  for (int i = 1; i < count; ++i) args.push_back(utf8(wide.get()[i]));
  return args;
}

}  // namespace lapo
