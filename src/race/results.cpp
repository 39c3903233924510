// The results screen: average lap and total, the driver's best time on the course, and the
// new best stored in the records file.
#include "race/results.h"

#include <string_view>

#include "game/screen_text.h"
#include "race/race_loop.h"
#include "race/race_rules.h"

namespace lapo {

namespace {

constexpr int kResultColumn = 5;
constexpr int kFirstPanelRow = 18;
constexpr int kLastPanelRow = 23;
// Columns 5-40 only: the crossing counts and lap times right of them stay.
constexpr std::string_view kBlankColumns = "                                    ";

constexpr std::string_view kTimeField = kResultTimeField;
// The average is of three laps, however the race ended.
constexpr float kTicksPerAverageLap = kTicksPerSecond * kTimedLaps;

constexpr int kAverageRow = 19;
constexpr std::string_view kAverageLabel = "平均       ";
constexpr std::string_view kAverageTail = " sec      ";
constexpr int kTotalRow = 21;
constexpr std::string_view kTotalLabel = "トータル 　";
constexpr std::string_view kTotalTail = " sec   ";

constexpr int kRecordRow = 23;
constexpr int kRecordColumn = 50;
constexpr std::string_view kRecordLabel = "( Record = ";
constexpr std::string_view kRecordTail = " sec )";

constexpr int kNewRecordRow = 21;
constexpr int kNewRecordColumn = 33;
constexpr std::string_view kNewRecord = "New Record";
constexpr int kNewRecordColour = kTextGreen;

constexpr int kPromptRow = 23;
constexpr std::string_view kPushAnyKey = "Push any key.        ";
constexpr int kPromptColour = kTextRed;

int driverSlot(const GameState& s) {
  return static_cast<int>(s.playerSlot);
}

// The driver's best on the chosen course; none on the practice course.
double* bestTimeOfCourse(GameState& s) {
  switch (static_cast<int>(s.courseNo)) {
    case 1:
      return &s.bestTime1;
    case 2:
      return &s.bestTime2;
    case 3:
      return &s.bestTime3;
    default:
      return nullptr;
  }
}

// A race abandoned by backing over the line sets no best time: its total is not the time of
// three laps, and taking it would lose the player's real record.
bool beatsBest(const Game& game, double best) {
  return raceDrivenToTheEnd(game.state) && game.state.totalSeconds < best;
}

void blankResultColumns(ScreenServices& services) {
  for (int row = kFirstPanelRow; row <= kLastPanelRow; ++row) {
    services.locate(row, kResultColumn);
    services.print(kBlankColumns, Ending::kLineEnd);
  }
}

void showTime(ScreenServices& services, int row, std::string_view label, float seconds,
              std::string_view tail) {
  services.locate(row, kResultColumn);
  services.print(toShiftJis(label));
  services.printField(kTimeField, seconds);
  services.print(tail, Ending::kLineEnd);
}

void readDriverRecord(Game& game, RecordsFile& records) {
  GameState& s = game.state;
  records.open();
  const PlayerRecord record = records.read(driverSlot(s));
  records.close();
  s.currentName = record.playerName;
  s.bestTime1 = record.bestTime1;
  s.bestTime2 = record.bestTime2;
  s.bestTime3 = record.bestTime3;
}

void showRecordLine(ScreenServices& services, double best) {
  services.locate(kRecordRow, kRecordColumn);
  services.print(kRecordLabel);
  services.printField(kTimeField, best);
  services.print(kRecordTail, Ending::kLineEnd);
}

void showNewRecord(ScreenServices& services) {
  services.setTextColour(kNewRecordColour);
  services.locate(kNewRecordRow, kNewRecordColumn);
  services.print(kNewRecord, Ending::kLineEnd);
  services.setTextColour(kPlainColour);
}

// The prompt is printed after each poll, so at least once even when a key already waits.
void waitForAnyKey(ScreenServices& services) {
  for (;;) {
    const bool keyCame = !services.pollKey().empty();
    services.setTextColour(kPromptColour);
    services.locate(kPromptRow, kResultColumn);
    services.print(kPushAnyKey, Ending::kLineEnd);
    services.setTextColour(kPlainColour);
    if (keyCame) return;
  }
}

}  // namespace

Outcome showResults(Game& game, RecordsFile& records) {
  GameState& s = game.state;
  blankResultColumns(game.services);
  showTime(game.services, kAverageRow, kAverageLabel, s.lapSumTicks / kTicksPerAverageLap,
           kAverageTail);
  showTime(game.services, kTotalRow, kTotalLabel, s.lapSumTicks / kTicksPerSecond, kTotalTail);
  // The total is kept exactly as the single-precision quotient that is shown.
  s.totalSeconds = static_cast<double>(s.lapSumTicks / kTicksPerSecond);
  readDriverRecord(game, records);
  if (const double* best = bestTimeOfCourse(s)) {
    showRecordLine(game.services, *best);
    if (beatsBest(game, *best)) showNewRecord(game.services);
    saveBestTime(game, records);
  }
  waitForAnyKey(game.services);
  return Outcome::kRestart;
}

void saveBestTime(Game& game, RecordsFile& records) {
  GameState& s = game.state;
  double* best = bestTimeOfCourse(s);
  if (best == nullptr) return;
  const bool newBest = beatsBest(game, *best);
  if (newBest) *best = s.totalSeconds;
  // Written back on every timed race, changed or not.
  records.open();
  records.write(driverSlot(s), PlayerRecord{s.currentName, s.bestTime1, s.bestTime2, s.bestTime3});
  records.close();
  // The ghost only once the record is safe: whatever befalls it leaves the record as written.
  if (newBest && game.watch != nullptr) game.watch->bestRaceKept(game);
}

}  // namespace lapo
