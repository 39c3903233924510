// An uploaded lapo.dat read record by record with the game's own layout, so the page never
// restates where a name or a time lies.
#include "roster/records_upload.h"

#include <algorithm>

#include "machine/charset.h"

namespace lapo {

namespace {

// The shortest race total the game keeps, as it keeps it (in single precision).
constexpr float kShortestTime = 0.01f;

// A time the game could have written: a race total is kept in single precision.
bool isRaceTime(double time) {
  if (time == 0.0 || time == kUnbeatenTime) return true;
  return time >= static_cast<double>(kShortestTime) && time <= kUnbeatenTime &&
         static_cast<double>(static_cast<float>(time)) == time;
}

std::array<double, kTimedCourses> timesOf(const PlayerRecord& record) {
  return {record.bestTime1, record.bestTime2, record.bestTime3};
}

// The name as the page shows it: a zero byte is a space, the spaces after the name go.
std::string shownName(std::string_view bytes) {
  std::string sjis(bytes);
  std::replace(sjis.begin(), sjis.end(), '\0', ' ');
  std::string name = fromShiftJis(sjis);
  const auto end = name.find_last_not_of(" \t\r\n");
  name.erase(end == std::string::npos ? 0 : end + 1);
  return name;
}

bool isEmptySlot(const RecordBytes& bytes, const PlayerRecord& record) {
  const bool noName = std::all_of(bytes.begin(), bytes.begin() + kNameLength,
                                  [](std::uint8_t byte) { return byte == 0; });
  const auto times = timesOf(record);
  return noName && std::all_of(times.begin(), times.end(), [](double time) { return time == 0; });
}

}  // namespace

UploadedRecords readUploadedRecords(std::span<const std::uint8_t> bytes) {
  UploadedRecords read;
  if (bytes.empty()) {
    read.whyNot = "the file is empty";
    return read;
  }
  if (bytes.size() % kRecordLength != 0) {
    read.whyNot = "its " + std::to_string(bytes.size()) + " bytes are no whole number of " +
                  std::to_string(kRecordLength) + "-byte records";
    return read;
  }
  const std::size_t count = bytes.size() / kRecordLength;
  if (count > static_cast<std::size_t>(kRecordCount)) {
    read.whyNot = "it holds " + std::to_string(count) + " records, and there are nine players";
    return read;
  }
  for (std::size_t index = 0; index < count; ++index) {
    RecordBytes one{};
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(index * kRecordLength), kRecordLength,
                one.begin());
    const PlayerRecord record = decodeRecord(one);
    const int slot = static_cast<int>(index) + 1;
    const auto times = timesOf(record);
    for (int course = 1; course <= kTimedCourses; ++course) {
      if (!isRaceTime(times[static_cast<std::size_t>(course - 1)])) {
        read.whyNot = "player " + std::to_string(slot) + "'s time on course " +
                      std::to_string(course) + " is no race time";
        read.players.clear();
        return read;
      }
    }
    if (!isEmptySlot(one, record)) {
      read.players.push_back({slot, shownName(record.playerName), times});
    }
  }
  return read;
}

}  // namespace lapo
