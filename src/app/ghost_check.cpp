// Driving a ghost's keys from a fresh start gate, and telling what came of it.
#include "app/ghost_check.h"

#include <mutex>
#include <ostream>
#include <vector>

#include "app/game_flow.h"
#include "hosts/json.h"
#include "machine/charset.h"
#include "machine/host.h"
#include "machine/number_format.h"
#include "machine/terminal_text.h"
#include "machine/utf8_path.h"
#include "race/race_loop.h"
#include "race/race_rules.h"
#include "race/race_setup.h"
#include "roster/ghost_link.h"
#include "roster/ghost_store.h"

namespace lapo {

namespace {

// Starts every race it is shown: the start's key at every poll, and nobody watches.
class StartKeys : public Host {
 public:
  void displayFrame(const Machine& /*machine*/) override {}
  void beep() override {}
  std::optional<std::string> nextKey(InputMode /*mode*/, const Machine& /*machine*/) override {
    return std::string(keysOf(Action::kStart));
  }
};

StartGate buildStartGate(int course) {
  StartKeys keys;
  ScreenServices services(keys);
  StartGate gate;
  Game game(services);  // no records file: start-up, the drive screen and the race start need none
  startUp(game, gate.images);
  game.state.courseNo = static_cast<float>(course);
  game.current = Screen::kDrive;
  showDriveScreen(game, gate.images);
  game.current = Screen::kRace;
  startRace(game);
  gate.plane = services.machine().plane;
  gate.state = game.state;
  return gate;
}

std::string trimmed(std::string_view text, std::string_view blanks) {
  const std::size_t first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(blanks) - first + 1));
}

std::string lapsText(const LapTicks& laps) {
  std::string text = "laps";
  for (const float lap : laps) text += " " + ghostSeconds(lap, kLapTimeField);
  return text;
}

// The course and the driver, or the driver and the course as a rival is named.
std::string knownPart(const GhostRecord& ghost, bool driverFirst = false) {
  const std::string course = "course " + std::to_string(ghost.course);
  return driverFirst ? ghostDriver(ghost) + ", " + course : course + ", " + ghostDriver(ghost);
}

std::string jsonTicksArray(const LapTicks& laps) {
  return "[" + jsonNumber(laps[0]) + "," + jsonNumber(laps[1]) + "," + jsonNumber(laps[2]) + "]";
}

std::string ghostJsonMembers(const GhostRecord& ghost) {
  return jsonMember("format", std::to_string(ghost.format)) + "," +
         jsonMember("slot", std::to_string(ghost.slot)) + "," +
         jsonMember("course", std::to_string(ghost.course)) + "," +
         jsonMember("name", jsonString(ghostDriver(ghost))) + "," +
         jsonMember("nameBytes", jsonString(hexBytes(ghost.name))) + "," +
         jsonMember("version", jsonString(ghost.version)) + "," +
         jsonMember("totalTicks", jsonNumber(ghost.totalTicks)) + "," +
         jsonMember("total", jsonString(ghostSeconds(ghost.totalTicks, kResultTimeField)));
}

}  // namespace

const StartGate& startGateOf(int course) {
  // The gate of a course is the same in every game: built once, copied into each check, and
  // checks may run on many threads at once (the board drives its ghosts again on all cores).
  static std::array<std::once_flag, kPracticeCourse + 1> built;
  static std::array<std::optional<StartGate>, kPracticeCourse + 1> gates;
  const auto at = static_cast<std::size_t>(course);
  std::optional<StartGate>& gate = gates.at(at);
  std::call_once(built.at(at), [&gate, course] { gate = buildStartGate(course); });
  return *gate;
}

GhostCheck checkGhost(const GhostRecord& ghost) {
  GhostCheck check;
  check.ghost = ghost;
  const StartGate& gate = startGateOf(ghost.course);
  std::optional<GhostTrack> track =
      runGhostRace(gate.plane, gate.state, gate.images, ghost, check.why, &check.laps);
  check.checked = track.has_value();
  if (track) check.track = std::move(*track);
  return check;
}

LapTicks drivenLaps(GhostRecord ghost) {
  ghost.format = kFirstGhostFormat;  // claims no laps
  return checkGhost(ghost).laps;
}

GhostCheck checkGhostBytes(std::string_view bytes) {
  std::string why;
  const std::optional<GhostRecord> ghost = decodeGhost(bytes, why);
  if (ghost) return checkGhost(*ghost);
  GhostCheck check;
  check.why = why;
  return check;
}

GhostCheck checkGhostFile(const std::filesystem::path& path) {
  std::string why;
  const std::optional<std::string> bytes = readGhostBytes(path, why);
  if (bytes) return checkGhostBytes(*bytes);
  GhostCheck check;
  check.why = why;
  return check;
}

std::string ghostDriverBytes(const GhostRecord& ghost) {
  if (ghost.format == kFirstGhostFormat) return "player " + std::to_string(ghost.slot);
  const std::string name = trimmed(ghost.name, std::string_view(" \0", 2));
  return name.empty() ? "no name" : name;
}

std::string ghostDriver(const GhostRecord& ghost) {
  return fromShiftJis(ghostDriverBytes(ghost));
}

std::string ghostSeconds(float ticks, std::string_view field) {
  return trimmed(fieldForm(field, ticks / kTicksPerSecond), " ");
}

std::string checkLine(const std::string& file, const GhostCheck& check) {
  if (!check.ghost) return terminalText(file + ": not checked: " + check.why);
  const GhostRecord& ghost = *check.ghost;
  if (!check.checked) {
    return terminalText(file + ": " + knownPart(ghost) + ": not checked: " + check.why);
  }
  return terminalText(file + ": " + knownPart(ghost) + ", " + lapsText(check.laps) + ", total " +
                      ghostSeconds(ghost.totalTicks, kResultTimeField) + " sec, checked");
}

std::string rivalLine(const GhostCheck& check) {
  if (!check.ghost) return terminalText("Rival refused: " + check.why);
  const GhostRecord& ghost = *check.ghost;
  if (!check.checked) {
    return terminalText("Rival " + knownPart(ghost, true) + ", refused: " + check.why);
  }
  return terminalText("Rival: " + knownPart(ghost, true) + ", " +
                      ghostSeconds(ghost.totalTicks, kResultTimeField) + " sec, checked");
}

std::string checkJson(const std::string& file, const GhostCheck& check) {
  const std::string link = check.ghost ? ghostLinkFragment(encodeGhost(*check.ghost)) : "";
  std::string json = "{" + jsonMember("file", jsonString(file)) + "," +
                     jsonMember("checked", check.checked ? "true" : "false") + "," +
                     jsonMember("why", check.checked ? "null" : jsonString(check.why));
  if (check.ghost) {
    json += "," + ghostJsonMembers(*check.ghost) + "," +
            jsonMember("lapTicks", check.checked ? jsonTicksArray(check.laps) : "null") + "," +
            jsonMember("link", jsonString(link));
  }
  return json + "}";
}

int runGhostChecks(const std::vector<std::filesystem::path>& files, bool json, std::ostream& out) {
  bool allChecked = true;
  std::string separator;
  if (json) out << "[";
  for (const std::filesystem::path& path : files) {
    const GhostCheck check = checkGhostFile(path);
    const std::string file = utf8Text(path);
    allChecked = allChecked && check.checked;
    if (json) {
      out << separator << "\n  " << checkJson(file, check);
      separator = ",";
    } else {
      out << checkLine(file, check) << '\n';
    }
  }
  if (json) out << "\n]\n";
  return allChecked ? 0 : 1;
}

}  // namespace lapo
