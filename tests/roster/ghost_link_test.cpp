// A ghost in a link: any bytes come back from their link exactly, a race's link is short and
// safe in an address, and a link that was cut, changed or made up is refused with the reason.
#include "roster/ghost_link.h"

#include <gtest/gtest.h>

#include "roster/ghost_file.h"

namespace lapo {
namespace {

std::string allBytes() {
  std::string bytes;
  for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
  return bytes;
}

TEST(GhostLink, AnyBytesComeBackFromTheirLink) {
  const std::string cases[] = {
      "",
      std::string(1, '\0'),
      std::string(255, '\0'),
      std::string(256, '\0'),
      std::string(600, '\0') + "g" + std::string(3, '\0'),
      "LAPOGHST",
      "ab",
      "abc",
      allBytes() + allBytes(),
  };
  for (const std::string& bytes : cases) {
    const std::string link = ghostLinkFragment(bytes);
    EXPECT_EQ(link.substr(0, 7), "#ghost=");
    EXPECT_EQ(link.find_first_not_of(
                  "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_", 7),
              std::string::npos)
        << link;
    std::string why;
    const auto back = ghostBytesOfLink(link, why);
    ASSERT_TRUE(back.has_value()) << why << " for " << bytes.size() << " bytes";
    EXPECT_EQ(*back, bytes);
  }
}

TEST(GhostLink, ARaceOfMostlyIdlePollsMakesAShortLink) {
  std::string polls;
  for (int turn = 0; turn < 30; ++turn) polls += std::string(70, '\0') + "33";
  const std::string bytes = encodeGhost(
      GhostRecord{1, 2, 6521.0F, polls, "ALICE               ", {2100, 2200, 2221}, "0.1.0"});
  const std::string link = ghostLinkFragment(bytes);
  EXPECT_LT(link.size(), bytes.size() / 5);
  std::string why;
  EXPECT_EQ(ghostBytesOfLink(link, why), bytes);
}

TEST(GhostLink, RefusesWhatNoGhostsLinkCanBe) {
  struct Case {
    std::string fragment;
    std::string why;
  };
  const Case cases[] = {
      {"", "not a ghost's link"},
      {"#rival=AAAA", "not a ghost's link"},
      {"ghost=TEFQTw", "not a ghost's link"},
      {"#ghost=TEFQ+w", "a character no link holds"},
      {"#ghost=TEFQTw==", "a character no link holds"},
      {"#ghost=TEFQT", "cut short"},  // one character too few for a byte
      {"#ghost=TEFQTx", "damaged (its last character ends no link)"},  // bits beyond the last byte
      {"#ghost=AA", "a run of no keys without its length"},
      {"#ghost=AAA", "a run of no keys without its length"},
      {"#ghost=" + std::string(2800000, 'A'), "too long for a ghost"},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_FALSE(ghostBytesOfLink(c.fragment, why).has_value()) << c.fragment.substr(0, 20);
    EXPECT_EQ(why, c.why) << c.fragment.substr(0, 20);
  }
  // Runs that unpack to more than any ghost file holds are refused as they unpack.
  std::string why;
  const std::string link = ghostLinkFragment(std::string(1100000, '\0'));
  EXPECT_FALSE(ghostBytesOfLink(link, why).has_value());
  EXPECT_EQ(why, "too long for a ghost");
}

}  // namespace
}  // namespace lapo
