// The game's part of a dump: its state by name, the screen shown, the records file.
#include "app/game_dump.h"

#include "hosts/json.h"
#include "machine/charset.h"

namespace lapo {

namespace {

std::string stateJson(const GameState& s) {
  const std::string fields[] = {
      jsonMember("Direction", jsonNumber(s.Direction)),
      jsonMember("carX", jsonNumber(s.carX)),
      jsonMember("carY", jsonNumber(s.carY)),
      jsonMember("clockTicks", jsonNumber(s.clockTicks)),
      jsonMember("gearCost", jsonNumber(s.gearCost)),
      jsonMember("frameDelay", jsonNumber(s.frameDelay)),
      jsonMember("lineCrossings", jsonNumber(s.lineCrossings)),
      jsonMember("lapTicks", jsonNumber(s.lapTicks)),
      jsonMember("lapSumTicks", jsonNumber(s.lapSumTicks)),
      jsonMember("probeColour", jsonNumber(s.probeColour)),
      jsonMember("keyPressed", jsonString(fromShiftJis(s.keyPressed))),
      jsonMember("slotNo", jsonNumber(s.slotNo)),
      jsonMember("playerSlot", jsonNumber(s.playerSlot)),
      jsonMember("courseNo", jsonNumber(s.courseNo)),
      jsonMember("rowName", jsonString(fromShiftJis(s.rowName))),
      jsonMember("currentName", jsonString(fromShiftJis(s.currentName))),
      jsonMember("bestTime1", jsonNumber(s.bestTime1)),
      jsonMember("bestTime2", jsonNumber(s.bestTime2)),
      jsonMember("bestTime3", jsonNumber(s.bestTime3)),
      jsonMember("totalSeconds", jsonNumber(s.totalSeconds)),
  };
  std::string json = "{";
  for (const std::string& field : fields) {
    if (json.size() > 1) json += ",";
    json += field;
  }
  return json + "}";
}

std::string stateBytesJson(const GameState& s) {
  std::string json = "{";
  json += jsonMember("keyPressed", jsonString(hexBytes(s.keyPressed)));
  json += ',';
  json += jsonMember("currentName", jsonString(hexBytes(s.currentName)));
  json += ',';
  json += jsonMember("rowName", jsonString(hexBytes(s.rowName)));
  json += '}';
  return json;
}

}  // namespace

std::string screenName(Screen screen) {
  switch (screen) {
    case Screen::kStartUp:
      return "startup";
    case Screen::kSelect:
      return "select";
    case Screen::kRegister:
      return "register";
    case Screen::kCourse:
      return "course";
    case Screen::kDrive:
      return "drive";
    case Screen::kRace:
      return "race";
    case Screen::kResults:
      return "results";
    case Screen::kQuit:
      return "quit";
  }
  return "startup";
}

std::string describeGame(const Game& game, const RecordsFile& records) {
  return jsonMember("state", stateJson(game.state)) + "," +
         jsonMember("stateBytes", stateBytesJson(game.state)) + "," +
         jsonMember("screen", jsonString(screenName(game.current))) + "," +
         jsonMember("recordsFileOpen", records.isOpen() ? "true" : "false");
}

}  // namespace lapo
