// Fuzzes the link decoder with any text after "#ghost=" up to 6000 characters: it never fails
// but by refusing with a reason, the bytes it gives come back from their own link, and what
// they hold is read and, when it is a ghost of a bounded race, checked as the page checks it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/ghost_check.h"
#include "roster/ghost_link.h"

namespace {

constexpr std::size_t kMaxContent = 6000;
constexpr std::size_t kMaxRacedPolls = 20000;

[[noreturn]] void fault(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > kMaxContent) return 0;
  const std::string fragment =
      std::string(lapo::kGhostLinkMark) + std::string(reinterpret_cast<const char*>(data), size);
  std::string why;
  const auto bytes = lapo::ghostBytesOfLink(fragment, why);
  if (!bytes) {
    if (why.empty()) fault("a link refused without a reason");
    return 0;
  }
  std::string again;
  if (lapo::ghostBytesOfLink(lapo::ghostLinkFragment(*bytes), again) != bytes) {
    fault("bytes do not come back from their own link");
  }
  const auto ghost = lapo::decodeGhost(*bytes, why);
  if (!ghost || ghost->polls.size() > kMaxRacedPolls) return 0;
  const lapo::GhostCheck check = lapo::checkGhost(*ghost);
  if (check.checked != check.why.empty()) fault("a check with no reason, or a reason and checked");
  if (check.checked && check.track.size() != ghost->polls.size() + 1) {
    fault("a checked ghost is not one step a poll");
  }
  return 0;
}
