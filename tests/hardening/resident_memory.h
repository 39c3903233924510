// The memory this process holds: resident (VmRSS of /proc/self/status) and, under
// AddressSanitizer, the heap's live bytes, which leave out the sanitizer's own quarantine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LAPO_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define LAPO_ADDRESS_SANITIZER 1
#endif
#ifdef LAPO_ADDRESS_SANITIZER
#include <sanitizer/lsan_interface.h>
// The allocator's count of live bytes, and emptying its quarantine back into the allocator;
// gcc ships no header that declares them.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
extern "C" void __sanitizer_purge_allocator();
#endif

namespace lapo::testing {

inline constexpr std::int64_t kAllowedGrowthBytes = 1024 * 1024;

// Bytes resident now, or -1 when the kernel does not say.
inline std::int64_t residentBytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stoll(line.substr(6)) * 1024;  // in kB
  }
  return -1;
}

// The heap's live bytes under AddressSanitizer; 0 without it.
inline std::int64_t liveHeapBytes() {
#ifdef LAPO_ADDRESS_SANITIZER
  return static_cast<std::int64_t>(__sanitizer_get_current_allocated_bytes());
#else
  return 0;
#endif
}

// Under AddressSanitizer freed blocks wait in a quarantine of up to 256 MB, which shows as
// resident memory; only with a small one (ASAN_OPTIONS=quarantine_size_mb=N, as soak.sh runs
// it) does the resident memory measure the game.
inline bool residentMeasuresTheGame() {
#ifdef LAPO_ADDRESS_SANITIZER
  const char* options = std::getenv("ASAN_OPTIONS");
  return options != nullptr && std::strstr(options, "quarantine_size_mb=") != nullptr;
#else
  return true;
#endif
}

// True when no block is leaked (checked only under AddressSanitizer).
inline bool noLeaks() {
#ifdef LAPO_ADDRESS_SANITIZER
  return __lsan_do_recoverable_leak_check() == 0;
#else
  return true;
#endif
}

struct Memory {
  std::int64_t resident = 0;
  std::int64_t heap = 0;
};

// Under AddressSanitizer the quarantine is emptied first: how full it is depends on how much
// the program happened to free lately, not on what it holds.
inline Memory memoryNow() {
#ifdef LAPO_ADDRESS_SANITIZER
  __sanitizer_purge_allocator();
#endif
  return {residentBytes(), liveHeapBytes()};
}

}  // namespace lapo::testing
