// The program's start on Windows. The game is a windowed program, so started from Explorer it has
// no console; started from cmd.exe or PowerShell it writes its help, messages and the headless
// runner's output to that console, as UTF-16; with neither a console nor a file for its errors, an
// error before the window opens is shown in a message box. The command line is read wide and made
// UTF-8. While it runs, the game holds a named mutex by which its installer and uninstaller see it.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <iostream>
#include <memory>

#include "platform/console_text.h"
#include "platform/program_start.h"

namespace lapo {

namespace {

// Whether the game's errors reach a console, a file or a pipe (not so when a shortcut started it).
bool errorsAreSeen = true;

// A standard stream's text on its console as UTF-16, until the program's end puts the stream's own
// buffer back: the standard streams outlive every object of the program.
class StreamOnConsole {
 public:
  StreamOnConsole(std::ostream& stream, std::FILE* file)
      : stream_(stream), buffer_(consoleTextBuffer(file)) {
    if (buffer_) own_ = stream_.rdbuf(buffer_.get());
  }
  StreamOnConsole(const StreamOnConsole&) = delete;
  StreamOnConsole& operator=(const StreamOnConsole&) = delete;
  ~StreamOnConsole() {
    if (!buffer_) return;
    stream_.flush();
    stream_.rdbuf(own_);
  }

 private:
  std::ostream& stream_;
  std::unique_ptr<std::streambuf> buffer_;
  std::streambuf* own_ = nullptr;
};

// The installer and the uninstaller ask the player to close the game while this mutex exists:
// Windows cannot replace or remove the lapo.exe of a running game. The name is in the global
// namespace, so that a game of another user of the machine counts too; a game that cannot make
// or open it (another user's game made it first, for one) plays on without it.
constexpr const wchar_t* kRunningMutexName = L"Global\\LAPO-running";

struct HandleCloser {
  void operator()(HANDLE handle) const { CloseHandle(handle); }
};

// Held until the program's end, when Windows closes the handle in any case.
void markRunning() {
  static const std::unique_ptr<void, HandleCloser> running(
      CreateMutexW(nullptr, FALSE, kRunningMutexName));
}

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
  const bool attached = AttachConsole(ATTACH_PARENT_PROCESS) != 0;
  errorsAreSeen = err || attached;
  if (attached) {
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
  static const StreamOnConsole outOnConsole(std::cout, stdout);
  static const StreamOnConsole errOnConsole(std::cerr, stderr);
}

std::wstring wideText(std::string_view text) {
  const int length =
      MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length > 0 ? length : 0), L'\0');
  if (length > 0) {
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                        length);
  }
  return wide;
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
  markRunning();
  useParentConsole();
  int count = 0;
  const std::unique_ptr<LPWSTR, decltype(&LocalFree)> wide(
      CommandLineToArgvW(GetCommandLineW(), &count), &LocalFree);
  if (!wide) return {argv + 1, argv + argc};
  std::vector<std::string> args;
  for (int i = 1; i < count; ++i) args.push_back(utf8(wide.get()[i]));
  return args;
}

void showStartError(std::string_view text) {
  if (errorsAreSeen) return;
  MessageBoxW(nullptr, wideText(text).c_str(), L"LAPO", MB_OK | MB_ICONERROR);
}

}  // namespace lapo
