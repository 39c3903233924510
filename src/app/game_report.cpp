// The game's part of a dump.
#include "app/game_report.h"

#include "platform/charset.h"
#include "platform/dump.h"

namespace lapo {

namespace {

std::string hexBytes(const std::string& bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    hex += kHex[byte >> 4];
    hex += kHex[byte & 0x0F];
  }
  return hex;
}

std::string member(const char* name, const std::string& json) {
  return std::string("\"") + name + "\":" + json;
}

std::string stateJson(const GameState& s) {
  const std::string fields[] = {
      member("Direction", jsonNumber(s.Direction)),
      member("carX", jsonNumber(s.carX)),
      member("carY", jsonNumber(s.carY)),
      member("clockTicks", jsonNumber(s.clockTicks)),
      member("gearCost", jsonNumber(s.gearCost)),
      member("frameDelay", jsonNumber(s.frameDelay)),
      member("lineCrossings", jsonNumber(s.lineCrossings)),
      member("lapTicks", jsonNumber(s.lapTicks)),
      member("lapSumTicks", jsonNumber(s.lapSumTicks)),
      member("probeColour", jsonNumber(s.probeColour)),
      member("keyPressed", jsonString(fromShiftJis(s.keyPressed))),
      member("slotNo", jsonNumber(s.slotNo)),
      member("playerSlot", jsonNumber(s.playerSlot)),
      member("courseNo", jsonNumber(s.courseNo)),
      member("rowName", jsonString(fromShiftJis(s.rowName))),
      member("currentName", jsonString(fromShiftJis(s.currentName))),
      member("bestTime1", jsonNumber(s.bestTime1)),
      member("bestTime2", jsonNumber(s.bestTime2)),
      member("bestTime3", jsonNumber(s.bestTime3)),
      member("totalSeconds", jsonNumber(s.totalSeconds)),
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
  json += member("keyPressed", jsonString(hexBytes(s.keyPressed)));
  json += ',';
  json += member("currentName", jsonString(hexBytes(s.currentName)));
  json += ',';
  json += member("rowName", jsonString(hexBytes(s.rowName)));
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

std::string describeGame(const Game& game) {
  return member("state", stateJson(game.state)) + "," +
         member("stateBytes", stateBytesJson(game.state)) + "," +
         member("screen", jsonString(screenName(game.current))) + "," +
         member("recordsFileOpen", game.records.isOpen() ? "true" : "false");
}

}  // namespace lapo
