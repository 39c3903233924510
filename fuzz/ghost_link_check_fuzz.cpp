// Fuzzes the link decoder past the check sum: any packed bytes up to 4000 (zero runs as a zero
// and the run's length) make a link, with the FNV-1a sum of what they unpack to packed after
// them, so that the ghost it carries is read and checked as the page checks a rival's link.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "checked_ghost.h"

namespace {

constexpr std::size_t kMaxContent = 4000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > kMaxContent) return 0;
  const std::string_view packed(reinterpret_cast<const char*>(data), size);
  std::string why;
  const std::optional<std::string> content =
      lapo::ghostBytesOfLink(lapo::linkOfPacked(packed), why);
  if (!content) {
    if (why.empty()) lapo::fuzzFault("a link refused without a reason");
    return 0;
  }
  const std::string sum = lapo::checkSumOf(*content);
  const std::optional<std::string> bytes =
      lapo::ghostBytesOfLink(lapo::linkOfPacked(std::string(packed) + lapo::packedSum(sum)), why);
  // Unpacking refuses only what would grow past the largest ghost file, the sum included.
  if (!bytes) {
    if (content->size() + sum.size() <= lapo::kMaxGhostFileBytes) {
      lapo::fuzzFault("a link's packed bytes refused with their sum after them");
    }
    return 0;
  }
  if (*bytes != *content + sum) lapo::fuzzFault("a link's bytes and their sum do not come back");
  std::string again;
  if (lapo::ghostBytesOfLink(lapo::ghostLinkFragment(*bytes), again) != bytes) {
    lapo::fuzzFault("bytes do not come back from their own link");
  }
  lapo::checkAsTheGameDoes(*bytes);
  return 0;
}
