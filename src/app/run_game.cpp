// The game's run from the first start-up to its end.
#include "app/run_game.h"

#include <iostream>

#include "app/game_dump.h"
#include "app/game_flow.h"
#include "app/ghost_show.h"
#include "hosts/script_host.h"
#include "images/image_bank.h"
#include "machine/charset.h"
#include "roster/records_file.h"

namespace lapo {

namespace {

constexpr int kMessageRow = 24;
constexpr int kMessageColour = kTextRed;

// A fatal error is told on the screen's text layer as well as on stderr.
void showFatal(ScreenServices& services, const std::string& message) {
  std::cerr << "lapo: " << message << '\n';
  try {
    services.locate(kMessageRow, 1);
    services.setTextColour(kMessageColour);
    services.print(toShiftJisDropping(message), Ending::kLineEnd);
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

// What the game adds to a dump, and the ghost over the picture and in the dump when it is raced.
void showInDumps(const Game& game, const RecordsFile& records, const GhostShow* ghostShow) {
  Machine& machine = game.services.machine();
  if (ghostShow == nullptr) {
    machine.describeProgram = [&game, &records] { return describeGame(game, records); };
    return;
  }
  machine.describeProgram = [&game, &records, ghostShow] {
    return describeGame(game, records) + "," + ghostShow->dumpMember(game);
  };
  machine.drawOverlays = [&game, ghostShow](std::span<std::uint32_t> picture) {
    return ghostShow->drawOver(game, picture);
  };
}

}  // namespace

RunResult runGame(Host& host, const std::function<void(const Machine&)>& onEnd,
                  const std::function<void(RecordsFile&)>& setUp, const RunSettings& settings) {
  ScreenServices services(host);
  ImageBank images;
  RecordsFile records(settings.recordsPath);
  // The ghosts live beside the records.
  GhostStore ghosts(settings.recordsPath.parent_path() / kGhostFolder);
  GhostShow ghostShow(ghosts, images, settings.ghost);
  Game game(services, &ghostShow);
  if (setUp) setUp(records);
  showInDumps(game, records, settings.ghost ? &ghostShow : nullptr);
  RunResult result;
  try {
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
