// The game's run from the first start-up to its end.
#include "app/run_game.h"

#include <iostream>

#include "app/game_flow.h"
#include "app/game_report.h"
#include "platform/charset.h"
#include "platform/script_host.h"

namespace lapo {

namespace {

constexpr int kMessageRow = 24;
constexpr int kMessageColour = 2;

// A fatal error is told on the screen's text layer as well as on stderr.
void showFatal(ScreenServices& screen, const std::string& message) {
  std::cerr << "lapo: " << message << '\n';
  try {
    screen.locate(kMessageRow, 1);
    screen.setTextColour(kMessageColour);
    screen.print(toShiftJisDropping(message), Ending::kLineEnd);
    screen.setTextColour(kDefaultTextColour);
  } catch (...) {
    // The message is on stderr already; the screen is only a courtesy here.
  }
}

}  // namespace

RunResult runGame(Host& host, const std::function<void(const Machine&)>& onEnd,
                  const std::function<void(Game&)>& setUp) {
  ScreenServices screen(host);
  Game game(screen);
  if (setUp) setUp(game);
  screen.machine().describeProgram = [&game] { return describeGame(game); };
  RunResult result;
  try {
    startGame(game);
  } catch (const ProgramExit& exit) {
    result.status = exit.status;
  } catch (const QuitRequest&) {
    game.records.close();
    result.status = 0;
  } catch (const ScriptExhausted&) {
    result.status = kExitScriptEnd;
    result.scriptEnded = true;
  } catch (const std::exception& error) {
    showFatal(screen, error.what());
    result.status = kExitFatal;
  }
  if (onEnd) onEnd(screen.machine());
  host.finish(screen.machine());
  return result;
}

}  // namespace lapo
