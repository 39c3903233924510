// Times go out in seconds, as the game shows them (51.43), read from the race's ticks.
#include "board/board_json.h"

#include "hosts/json.h"
#include "race/race_rules.h"

namespace lapo {

namespace {

std::string seconds(float ticks) {
  return jsonNumber(static_cast<double>(ticks) / static_cast<double>(kTicksPerSecond));
}

std::string lapsJson(const LapTicks& laps) {
  return "[" + seconds(laps[0]) + "," + seconds(laps[1]) + "," + seconds(laps[2]) + "]";
}

std::string ownCategory(bool fullLaps) {
  return categoryName(fullLaps ? Category::kFull : Category::kAny);
}

}  // namespace

std::string categoryName(Category category) {
  return category == Category::kFull ? "full" : "any";
}

std::string entryJson(const BoardEntry& entry) {
  return "{" + jsonMember("rank", std::to_string(entry.rank)) + "," +
         jsonMember("name", jsonString(entry.name)) + "," +
         jsonMember("player", jsonString(entry.tag)) + "," +
         jsonMember("laps", lapsJson(entry.lapTicks)) + "," +
         jsonMember("total", seconds(entry.totalTicks)) + "," +
         jsonMember("category", jsonString(ownCategory(entry.fullLaps))) + "," +
         jsonMember("version", jsonString(entry.version)) + "," +
         jsonMember("date", jsonString(entry.sent)) + "," +
         jsonMember("id", std::to_string(entry.id)) + "}";
}

std::string tableJson(int course, Category category, const std::vector<BoardEntry>& entries) {
  std::string list;
  for (const BoardEntry& entry : entries) list += (list.empty() ? "" : ",") + entryJson(entry);
  return "{" + jsonMember("course", std::to_string(course)) + "," +
         jsonMember("category", jsonString(categoryName(category))) + "," +
         jsonMember("entries", "[" + list + "]") + "}";
}

std::string sentJson(const Added& added, const NewGhost& ghost, const Player& player,
                     const std::optional<std::string>& key) {
  std::string json = "{" + jsonMember("id", std::to_string(added.id)) + "," +
                     jsonMember("course", std::to_string(ghost.course)) + "," +
                     jsonMember("category", jsonString(ownCategory(ghost.fullLaps))) + "," +
                     jsonMember("total", seconds(ghost.totalTicks)) + "," +
                     jsonMember("laps", lapsJson(ghost.lapTicks)) + "," +
                     jsonMember("rank", std::to_string(added.rank)) + "," +
                     jsonMember("player", jsonString(player.tag)) + "," +
                     jsonMember("name", jsonString(ghost.name));
  if (key) json += "," + jsonMember("key", jsonString(*key));
  return json + "}";
}

std::string alreadySentWhy(const AlreadySent& first) {
  return "already on the board, sent first by " + first.name + " #" + first.tag + " on " +
         first.sent;
}

std::string alreadySentJson(const AlreadySent& first) {
  return "{" + jsonMember("error", jsonString(alreadySentWhy(first))) + "," +
         jsonMember("id", std::to_string(first.id)) + "}";
}

std::string errorJson(const std::string& why) {
  return "{" + jsonMember("error", jsonString(why)) + "}";
}

}  // namespace lapo
