// What the page's "Upload lapo.dat" asks of the game: the uploaded bytes read as the game reads
// its records file, as JSON. The page calls it by name (Module._lapo_check_records).
#include <cstdint>
#include <span>
#include <string>

#include "hosts/json.h"
#include "roster/records_upload.h"

namespace {

// {"why":"..."} or {"players":[{"slot":5,"name":"BOB","times":[1000,1000,1000]}]}.
std::string recordsJson(const lapo::UploadedRecords& records) {
  using lapo::jsonMember;
  if (!records.whyNot.empty())
    return "{" + jsonMember("why", lapo::jsonString(records.whyNot)) + "}";
  std::string players;
  for (const lapo::UploadedPlayer& player : records.players) {
    std::string times;
    for (double time : player.bestTimes) {
      times += (times.empty() ? "" : ",") + lapo::jsonNumber(time);
    }
    players += std::string(players.empty() ? "" : ",") + "{" +
               jsonMember("slot", std::to_string(player.slot)) + "," +
               jsonMember("name", lapo::jsonString(player.name)) + "," +
               jsonMember("times", "[" + times + "]") + "}";
  }
  return "{" + jsonMember("players", "[" + players + "]") + "}";
}

}  // namespace

extern "C" {

// The check of the `size` bytes at `bytes`; the answer stays valid until the next call.
__attribute__((used)) const char* lapo_check_records(const std::uint8_t* bytes, int size) {
  static std::string answer;
  const std::span<const std::uint8_t> upload(bytes, size > 0 ? static_cast<std::size_t>(size) : 0);
  answer = recordsJson(lapo::readUploadedRecords(upload));
  return answer.c_str();
}

}  // extern "C"
