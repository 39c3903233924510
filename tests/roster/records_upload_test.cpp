// An uploaded lapo.dat read as the game reads its records: each kind of file that is no records
// refused with its reason, and the players of one that is, as the game wrote them.
#include "roster/records_upload.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace lapo {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A file of `count` records, each slot's name and times as the game writes them.
Bytes recordsOf(const std::vector<PlayerRecord>& records) {
  Bytes bytes;
  for (const PlayerRecord& record : records) {
    const RecordBytes one = encodeRecord(record);
    bytes.insert(bytes.end(), one.begin(), one.end());
  }
  return bytes;
}

PlayerRecord player(std::string name, double one, double two, double three) {
  return {std::move(name), one, two, three};
}

TEST(RecordsUploadTest, RefusesWhatIsNoRecordsWithItsReason) {
  Bytes text(512, 'x');
  Bytes badTime = recordsOf({player("BOB", 1000, 1000, 1000), player("ANN", 0, 0, 0)});
  // ANN's course 2 time: 12.3 in double precision, which the game's single precision never
  // writes.
  const RecordBytes doubled = encodeRecord(player("ANN", 0, 12.3, 0));
  std::copy(doubled.begin(), doubled.end(), badTime.begin() + kRecordLength);
  Bytes negative = recordsOf({player("BOB", -1.0f, 0, 0)});
  Bytes late = recordsOf({player("BOB", 1000, 1000, 1000.5f)});
  Bytes early = recordsOf({player("BOB", 1000, 0.005f, 1000)});
  Bytes notANumber = recordsOf({player("BOB", 0, 0, 0), player("ANN", 0, 0, 0),
                                player("CAT", std::numeric_limits<double>::quiet_NaN(), 0, 0)});
  const struct {
    const char* what;
    Bytes bytes;
    std::string why;
  } cases[] = {
      {"empty", {}, "the file is empty"},
      {"cut short", Bytes(600), "its 600 bytes are no whole number of 128-byte records"},
      {"one byte over", Bytes(129), "its 129 bytes are no whole number of 128-byte records"},
      {"ten records", Bytes(1280), "it holds 10 records, and there are nine players"},
      {"text", text, "player 1's time on course 1 is no race time"},
      {"a double-precision time", badTime, "player 2's time on course 2 is no race time"},
      {"a negative time", negative, "player 1's time on course 1 is no race time"},
      {"over 1000", late, "player 1's time on course 3 is no race time"},
      {"under 0.01", early, "player 1's time on course 2 is no race time"},
      {"not a number", notANumber, "player 3's time on course 1 is no race time"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const UploadedRecords read = readUploadedRecords(c.bytes);
    EXPECT_EQ(read.whyNot, c.why);
    EXPECT_TRUE(read.players.empty());
  }
}

TEST(RecordsUploadTest, ReadsThePlayersTheGameWrote) {
  // Slot 1 registered, slot 2 never written, slot 3 with race totals, slot 4 a name only.
  const float total = 83.27f;
  std::vector<PlayerRecord> records = {player("BOB", 1000, 1000, 1000), player("", 0, 0, 0),
                                       player("CAROL", total, 1000, 0.01f), player("DAN", 0, 0, 0)};
  Bytes bytes = recordsOf(records);
  // A slot never written is all zeros, the name included (encodeRecord pads with spaces).
  std::fill_n(bytes.begin() + kRecordLength, kRecordLength, std::uint8_t{0});
  // A name of zeros after its letters shows with the zeros cut.
  std::fill_n(bytes.begin() + 3 * kRecordLength + 3, kNameLength - 3, std::uint8_t{0});

  const UploadedRecords read = readUploadedRecords(bytes);
  ASSERT_EQ(read.whyNot, "");
  ASSERT_EQ(read.players.size(), 3u);
  EXPECT_EQ(read.players[0].slot, 1);
  EXPECT_EQ(read.players[0].name, "BOB");
  EXPECT_EQ(read.players[0].bestTimes, (std::array<double, 3>{1000, 1000, 1000}));
  EXPECT_EQ(read.players[1].slot, 3);
  EXPECT_EQ(read.players[1].name, "CAROL");
  EXPECT_EQ(read.players[1].bestTimes[0], static_cast<double>(total));
  EXPECT_EQ(read.players[1].bestTimes[2], static_cast<double>(0.01f));
  EXPECT_EQ(read.players[2].slot, 4);
  EXPECT_EQ(read.players[2].name, "DAN");
}

TEST(RecordsUploadTest, NamesAreShiftJisAndNineRecordsAreAFullFile) {
  // "レース" in Shift-JIS, as the name entry stores a Japanese name.
  const std::string sjis = "\x83\x8C\x81\x5B\x83\x58";
  std::vector<PlayerRecord> records(kRecordCount, player("", 0, 0, 0));
  records[8] = player(sjis, 1000, 1000, 1000);
  Bytes bytes = recordsOf(records);
  for (int slot = 0; slot < kRecordCount - 1; ++slot) {
    std::fill_n(bytes.begin() + slot * kRecordLength, kRecordLength, std::uint8_t{0});
  }
  const UploadedRecords read = readUploadedRecords(bytes);
  ASSERT_EQ(read.whyNot, "");
  ASSERT_EQ(read.players.size(), 1u);
  EXPECT_EQ(read.players[0].slot, 9);
  EXPECT_EQ(read.players[0].name, "レース");
}

}  // namespace
}  // namespace lapo
