// The bytes of a ghost file: what a poll's key becomes, the round trip, and every way a file
// can be wrong.
#include "roster/ghost_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace lapo {
namespace {

const std::string kPolls(
    "\0\0g\0"
    "33\0.1f\0d\0s",
    14);

// A format 2 ghost: a Shift-JIS name of 20 bytes (ﾀﾛｳ and spaces), three laps, a version.
GhostRecord sampleGhost() {
  return GhostRecord{
      3, 2, 5143.0F, kPolls, "\xC0\xDB\xB3                 ", {1700.0F, 1720.0F, 1723.0F}, "0.1.0"};
}

// The same ghost as the first format kept it: no name, no laps, no version.
GhostRecord sampleFormatOne() {
  GhostRecord ghost{3, 2, 5143.0F, kPolls, "", {}, ""};
  ghost.format = kFirstGhostFormat;
  return ghost;
}

TEST(GhostFile, EachPollKeyBecomesOneByteThatFeedsTheSameKeyBack) {
  struct Case {
    std::string key;
    char poll;
    std::string fedBack;
  };
  const Case cases[] = {
      {"", '\0', ""},  {"1", '1', "1"},        {"3", '3', "3"}, {"s", 's', "s"},
      {"d", 'd', "d"}, {"f", 'f', "f"},        {"g", 'g', "g"}, {"G", '.', "."},
      {"x", '.', "."}, {"\x88\x9f", '.', "."}, {"2", '.', "."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ghostPollByte(c.key), c.poll) << c.key;
    EXPECT_EQ(ghostPollKey(ghostPollByte(c.key)), c.fedBack) << c.key;
  }
}

TEST(GhostFile, LaysOutTheHeaderTheDriverThePollsAndTheCheckSum) {
  const std::string bytes = encodeGhost(sampleGhost());
  ASSERT_EQ(bytes.size(), 20U + 20U + 12U + 1U + 5U + 14U + 4U);
  EXPECT_EQ(bytes.substr(0, 8), "LAPOGHST");
  EXPECT_EQ(bytes.substr(8, 4), std::string("\x02\x03\x02\x00", 4));
  // 5143.0 as a little-endian IEEE single is 0x45A0B800; 14 polls.
  EXPECT_EQ(bytes.substr(12, 8), std::string("\x00\xB8\xA0\x45\x0E\x00\x00\x00", 8));
  EXPECT_EQ(bytes.substr(20, 20), sampleGhost().name);
  // 1700, 1720 and 1723 as IEEE singles: 0x44D48000, 0x44D70000, 0x44D76000.
  EXPECT_EQ(bytes.substr(40, 12),
            std::string("\x00\x80\xD4\x44\x00\x00\xD7\x44\x00\x60\xD7\x44", 12));
  EXPECT_EQ(bytes.substr(52, 6), std::string("\x05"
                                             "0.1.0"));
  EXPECT_EQ(bytes.substr(58, 14), kPolls);
  std::string why;
  const auto back = decodeGhost(bytes, why);
  ASSERT_TRUE(back.has_value()) << why;
  EXPECT_EQ(*back, sampleGhost());
}

TEST(GhostFile, ReadsTheFirstFormatAndWritesItBackAsItWas) {
  // A format 1 file byte for byte as the first ghosts were written.
  std::string first("LAPOGHST\x01\x03\x02\x00\x00\xB8\xA0\x45\x0E\x00\x00\x00", 20);
  first += kPolls;
  first += std::string("\x00\x00\x00\x00", 4);
  std::string why;
  EXPECT_FALSE(decodeGhost(first, why).has_value());
  EXPECT_EQ(why, "damaged (its check sum does not match)");
  first = encodeGhost(sampleFormatOne());
  ASSERT_EQ(first.size(), 20U + 14U + 4U);
  EXPECT_EQ(first.substr(8, 1), "\x01");
  EXPECT_EQ(first.substr(20, 14), kPolls);
  const auto back = decodeGhost(first, why);
  ASSERT_TRUE(back.has_value()) << why;
  EXPECT_EQ(*back, sampleFormatOne());
}

TEST(GhostFile, ANameIsKeptAsTheRecordsFileKeepsIt) {
  GhostRecord ghost = sampleGhost();
  ghost.name = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::string why;
  EXPECT_EQ(decodeGhost(encodeGhost(ghost), why)->name, "ABCDEFGHIJKLMNOPQRST");
  ghost.name = "BO";
  EXPECT_EQ(decodeGhost(encodeGhost(ghost), why)->name, "BO                  ");
  ghost.name = std::string(20, '\0');  // a slot never registered
  EXPECT_EQ(decodeGhost(encodeGhost(ghost), why)->name, std::string(20, '\0'));
}

// Sets the check sum right again after a change, so that the fault under test is the only one.
std::string withFreshSum(std::string bytes) {
  bytes.resize(bytes.size() - 4);
  std::uint32_t hash = 2166136261u;
  for (const char byte : bytes) {
    hash ^= static_cast<std::uint8_t>(byte);
    hash *= 16777619u;
  }
  for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>((hash >> shift) & 0xFFu);
  return bytes;
}

TEST(GhostFile, RefusesEveryDamagedOrForeignFile) {
  const std::string good = encodeGhost(sampleGhost());
  struct Case {
    const char* name;
    std::function<std::string()> bytes;
    std::string why;
  };
  const Case cases[] = {
      {"empty", [] { return std::string(); }, "too short"},
      {"header only", [&] { return good.substr(0, 20); }, "too short"},
      {"cut in the name", [&] { return good.substr(0, 30); }, "cut short"},
      {"cut in the version", [&] { return good.substr(0, 55); }, "cut short"},
      {"cut in the polls", [&] { return good.substr(0, good.size() - 6); }, "cut short"},
      {"one byte more", [&] { return good + 'x'; }, "too long"},
      {"other magic", [&] { return "LAPOGHSX" + good.substr(8); }, "not a ghost file"},
      {"records file", [] { return std::string(128, '\0'); }, "not a ghost file"},
      {"format 3", [&] { return withFreshSum(good.substr(0, 8) + '\x03' + good.substr(9)); },
       "an unknown ghost format"},
      {"format 1 with format 2's fields",
       [&] { return withFreshSum(good.substr(0, 8) + '\x01' + good.substr(9)); }, "too long"},
      {"a version too long",
       [&] { return withFreshSum(good.substr(0, 52) + '\x21' + good.substr(53)); },
       "an impossible version"},
      {"a version of control codes",
       [&] { return withFreshSum(good.substr(0, 53) + '\n' + good.substr(54)); },
       "an impossible version"},
      {"slot 0", [&] { return withFreshSum(good.substr(0, 9) + '\0' + good.substr(10)); },
       "no such player slot or timed course"},
      {"slot 10", [&] { return withFreshSum(good.substr(0, 9) + '\x0A' + good.substr(10)); },
       "no such player slot or timed course"},
      {"practice course",
       [&] { return withFreshSum(good.substr(0, 10) + '\x04' + good.substr(11)); },
       "no such player slot or timed course"},
      {"no polls",
       [&] {
         return withFreshSum(good.substr(0, 16) + std::string(4, '\0') + std::string(4, '\0'));
       },
       "an impossible number of race polls"},
      {"more polls than a ghost may have",
       [&] {
         return withFreshSum(good.substr(0, 16) + std::string("\x01\x00\x10\x00", 4) +
                             good.substr(20));
       },
       "an impossible number of race polls"},
      {"a poll too many",
       [&] { return withFreshSum(good.substr(0, 16) + "\x0F" + good.substr(17)); }, "cut short"},
      {"a flipped poll",
       [&] {
         std::string bad = good;
         bad[60] = 'd';
         return bad;
       },
       "damaged (its check sum does not match)"},
      {"a flipped sum bit",
       [&] {
         std::string bad = good;
         bad.back() = static_cast<char>(bad.back() ^ 1);
         return bad;
       },
       "damaged (its check sum does not match)"},
      {"a quit key among the polls",
       [&] {
         std::string bad = good;
         bad[59] = 'q';
         return withFreshSum(bad);
       },
       "a key the race cannot have had"},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_FALSE(decodeGhost(c.bytes(), why).has_value()) << c.name;
    EXPECT_EQ(why, c.why) << c.name;
  }
}

}  // namespace
}  // namespace lapo
