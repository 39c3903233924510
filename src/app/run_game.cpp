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
constexpr int kMessageColour = 2;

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

}  // namespace

RunResult runGame(Host& host, const std::function<void(const Machine&)>& onEnd,
                  const std::function<void(Game&)>& setUp, const RunSettings& settings) {
  ScreenServices services(host);
  ImageBank images;
  RecordsFile records(settings.recordsPath);
  // The ghosts live beside the records.
  GhostStore ghosts(settings.recordsPath.parent_path() / kGhostFolder);
  Game game(services, images, records);
  game.ghosts = &ghosts;
  GhostShow ghostShow(ghosts);
  if (setUp) setUp(game);
  services.machine().describeProgram = [&game] { return describeGame(game); };
  if (settings.ghost) ghostShow.attach(game);
  RunResult result;
  try {
    startGame(game);
  } catch (const ProgramExit& exit) {
    result.status = exit.status;
  } catch (const QuitRequest&) {
    game.records.close();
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
