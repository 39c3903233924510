// Fuzzes the ghost check past the check sum: any content up to 8000 bytes gets the FNV-1a sum a
// ghost file ends with, so the reader goes on to the polls, and a ghost it takes is driven from
// the start gate of its course as `lapo --check-ghost` drives it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "checked_ghost.h"

namespace {

constexpr std::size_t kMaxContent = 8000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > kMaxContent) return 0;
  const std::string_view content(reinterpret_cast<const char*>(data), size);
  lapo::checkAsTheGameDoes(lapo::withCheckSum(content));
  return 0;
}
