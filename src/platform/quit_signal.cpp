// The quit flag set by Ctrl+C, SIGTERM and SIGHUP.
#include "platform/quit_signal.h"

#include <atomic>
#include <csignal>

namespace lapo {

namespace {

std::atomic<bool> gQuitSignalled{false};
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void onQuitSignal(int /*signal*/) {
  gQuitSignalled.store(true);
}

}  // namespace

void installQuitSignals() {
  struct sigaction action {};
  action.sa_handler = onQuitSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGHUP, &action, nullptr);
}

bool quitSignalled() {
  return gQuitSignalled.load();
}

}  // namespace lapo
