// The quit flag on Windows, set by Ctrl+C, Ctrl+Break and the closing of the console (Windows
// has no SIGTERM). The handler runs on a thread of its own.
#include <windows.h>

#include <atomic>

#include "platform/quit_signal.h"

namespace lapo {

namespace {

std::atomic<bool> gQuitSignalled{false};

// Windows ends the program as soon as this handler returns from a close, so it waits there:
// the game sees the flag at its next frame, closes the records file and ends by itself.
BOOL WINAPI onConsoleEvent(DWORD event) {
  gQuitSignalled.store(true);
  if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT) {
    Sleep(INFINITE);
  }
  return TRUE;
}

}  // namespace

void installQuitSignals() {
  SetConsoleCtrlHandler(onConsoleEvent, TRUE);
}

bool quitSignalled() {
  return gQuitSignalled.load();
}

}  // namespace lapo
