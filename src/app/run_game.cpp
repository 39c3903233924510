// The game's run from the first start-up to its end.
#include "app/run_game.h"

#include <algorithm>
#include <iostream>
#include <optional>
#include <string_view>
#include <vector>

#include "app/game_dump.h"
#include "app/game_flow.h"
#include "app/ghost_show.h"
#include "app/letters_read.h"
#include "app/line_follows.h"
#include "app/rival_show.h"
#include "headless/script_host.h"
#include "images/image_bank.h"
#include "machine/charset.h"
#include "machine/terminal_text.h"
#include "roster/records_file.h"

namespace lapo {

namespace {

// The message ends on row 24, inside the screen's frame: from column 2 to column 79.
constexpr int kMessageLastRow = 24;
constexpr int kMessageColumn = 2;
constexpr std::size_t kMessageWidth = 78;
constexpr int kMessageColour = kTextRed;

// The bytes of `sjis` from `from` that fill at most `width` cells: whole characters, up to the
// last blank that fits when the rest does not.
std::size_t lineLength(std::string_view sjis, std::size_t from, std::size_t width) {
  std::size_t end = from;
  while (end < sjis.size()) {
    const auto next = end + static_cast<std::size_t>(charLength(sjis, end));
    if (next - from > width) break;
    end = next;
  }
  if (end == sjis.size()) return end - from;
  const auto blank = sjis.rfind(' ', end);
  return blank != std::string_view::npos && blank > from ? blank - from : end - from;
}

std::vector<std::string> messageLines(std::string_view sjis) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < sjis.size();) {
    const std::size_t length = lineLength(sjis, at, kMessageWidth);
    lines.emplace_back(sjis.substr(at, length));
    at += length;
    while (at < sjis.size() && sjis[at] == ' ') ++at;
  }
  return lines;
}

// A fatal error is told on the screen's text layer as well as on stderr (where a name in it
// is shown escaped). A character of a path that the screen cannot show is shown as "?", so that
// the path on the screen keeps its length and the player sees where it was.
void showFatal(ScreenServices& services, const std::string& message) {
  std::cerr << "lapo: " << terminalText(message) << '\n';
  try {
    const std::vector<std::string> lines = messageLines(toShiftJisReplacing(message, '?'));
    int row = std::max(1, kMessageLastRow + 1 - static_cast<int>(lines.size()));
    services.setTextColour(kMessageColour);
    for (const std::string& line : lines) {
      if (row > kMessageLastRow) break;
      services.locate(row++, kMessageColumn);
      // The whole width is written, so that nothing of the screen below is left between words.
      services.print(line + std::string(kMessageWidth - std::min(line.size(), kMessageWidth), ' '));
    }
    services.setTextColour(kDefaultTextColour);
  } catch (...) {
    // The message is on stderr already; the screen is only a courtesy here.
  }
}

// The player gets the time to read the message; what the host meets meanwhile changes nothing.
void holdFatal(Host& host, const Machine& machine) {
  try {
    host.holdMessage(machine);
  } catch (...) {
    // A quit request or a failing window only ends the wait.
  }
}

// The ghosts and, with --rival, the rivals watch the game go by; the rivals only need to know
// when a race starts.
class RaceWatch : public GameWatch {
 public:
  RaceWatch(GhostShow& ghosts, RivalShow* rivals) : ghosts_(ghosts), rivals_(rivals) {}
  void raceStarted(const Game& game) override {
    ghosts_.raceStarted(game);
    if (rivals_ != nullptr) rivals_->raceStarted(game);
  }
  void racePolled(const std::string& key) override { ghosts_.racePolled(key); }
  void bestRaceKept(const Game& game) override { ghosts_.bestRaceKept(game); }
  void slotRegistered(int slot) override { ghosts_.slotRegistered(slot); }

 private:
  GhostShow& ghosts_;
  RivalShow* rivals_;
};

// What the game tells its host: what it adds to a dump; over the picture and in the dump the
// ghost when it is raced and the rivals when there are any, each behind the player's car; and the
// letters and the typed line of the screen shown.
class GameHooks : public ProgramHooks {
 public:
  GameHooks(const Game& game, const ImageBank& images, const RecordsFile& records,
            const GhostShow* ghostShow, const RivalShow* rivals)
      : game_(game), images_(images), records_(records), ghostShow_(ghostShow), rivals_(rivals) {}

  std::string describe() const override {
    return describeGame(game_, records_) +
           (ghostShow_ != nullptr ? "," + ghostShow_->dumpMember(game_) : "") +
           (rivals_ != nullptr ? "," + rivals_->dumpMember(game_) : "");
  }
  ComposedRows drawOverlays(Picture picture) const override {
    if (ghostShow_ == nullptr && rivals_ == nullptr) return {};
    const ImageInFront car = playerCarInFront(game_, images_);
    ComposedRows rows;
    if (rivals_ != nullptr) rows |= rivals_->drawOver(game_, picture, car);
    if (ghostShow_ != nullptr) rows |= ghostShow_->drawOver(game_, picture, car);
    return rows;
  }
  bool drawsOverlays() const override { return ghostShow_ != nullptr || rivals_ != nullptr; }
  std::string lettersRead() const override { return lettersReadOn(game_.current); }
  bool lineFollows() const override { return lineFollowsOn(game_.current); }

 private:
  const Game& game_;
  const ImageBank& images_;
  const RecordsFile& records_;
  const GhostShow* ghostShow_;
  const RivalShow* rivals_;
};

}  // namespace

RunResult runGame(Host& host, const std::function<void(const Machine&)>& onEnd,
                  const std::function<void(RecordsFile&)>& setUp, const RunSettings& settings) {
  ScreenServices services(host);
  ImageBank images;
  RecordsFile records(settings.recordsPath);
  // The ghosts live beside the records.
  GhostStore ghosts(settings.recordsPath.parent_path() / kGhostFolder);
  ghosts.tellMissing(settings.tellNoGhostYet);
  GhostShow ghostShow(ghosts, images, settings.ghost);
  std::optional<RivalShow> rivalShow;
  if (!settings.rivals.empty()) {
    rivalShow.emplace(settings.rivals,
                      settings.rivalNotes ? settings.rivalNotes : RivalNotes(tellRivalOnTerminal));
  }
  RaceWatch watch(ghostShow, rivalShow ? &*rivalShow : nullptr);
  Game game(services, &watch);
  if (settings.seeGame) settings.seeGame(game);
  if (setUp) setUp(records);
  const GameHooks hooks(game, images, records, settings.ghost ? &ghostShow : nullptr,
                        rivalShow ? &*rivalShow : nullptr);
  services.machine().program = &hooks;
  RunResult result;
  try {
    if (!settings.startFault.empty()) throw FatalError(settings.startFault);
    startGame(game, images, records);
  } catch (const ProgramExit& exit) {
    result.status = exit.status;
  } catch (const QuitRequest&) {
    records.close();
    result.status = 0;
  } catch (const InputEnded&) {
    result.status = kExitInputEnded;
    result.inputEnded = true;
  } catch (const std::exception& error) {
    showFatal(services, error.what());
    result.status = kExitFatal;
  }
  if (onEnd) onEnd(services.machine());
  if (result.status == kExitFatal) holdFatal(host, services.machine());
  host.finish(services.machine());
  return result;
}

}  // namespace lapo
