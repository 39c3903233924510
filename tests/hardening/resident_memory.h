// The resident memory of this process, as the kernel counts it (VmRSS of /proc/self/status).
#pragma once

#include <cstdint>
#include <fstream>
#include <string>

namespace lapo::testing {

// Bytes resident now, or -1 when the kernel does not say.
inline std::int64_t residentBytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stoll(line.substr(6)) * 1024;  // in kB
  }
  return -1;
}

}  // namespace lapo::testing
