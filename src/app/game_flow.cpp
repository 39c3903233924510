// The start-up sequence and the state machine of the screens.
#include "app/game_flow.h"

#include "app/intro.h"
#include "race/race_loop.h"
#include "race/race_setup.h"
#include "race/results.h"
#include "roster/roster_screens.h"

namespace lapo {

namespace {

struct FrameBox {
  int x1, y1, x2, y2, colour;
};

constexpr FrameBox kUpperField{1, 1, 639, 260, 6};
constexpr FrameBox kLowerPanel{1, 265, 639, 399, 6};
constexpr FrameBox kLowerPanelFill{2, 266, 638, 398, 15};

void drawScreenFrame(ScreenServices& services) {
  services.box(kUpperField.x1, kUpperField.y1, kUpperField.x2, kUpperField.y2, kUpperField.colour);
  services.box(kLowerPanel.x1, kLowerPanel.y1, kLowerPanel.x2, kLowerPanel.y2, kLowerPanel.colour);
  services.filledBox(kLowerPanelFill.x1, kLowerPanelFill.y1, kLowerPanelFill.x2, kLowerPanelFill.y2,
                     kLowerPanelFill.colour);
}

Outcome runScreen(Game& game, const ImageBank& images, RecordsFile& records, Screen screen) {
  game.current = screen;
  switch (screen) {
    case Screen::kSelect:
      return selectPlayer(game, records);
    case Screen::kRegister:
      return registerPlayer(game, records);
    case Screen::kCourse:
      return chooseCourse(game, records);
    case Screen::kDrive:
      return showDriveScreen(game, images);
    case Screen::kRace:
      return runRace(game, images);
    case Screen::kResults:
      return showResults(game, records);
    case Screen::kStartUp:
    case Screen::kQuit:
      break;
  }
  return Outcome::kQuit;
}

}  // namespace

void startUp(Game& game, ImageBank& images) {
  ScreenServices& services = game.services;
  game.current = Screen::kStartUp;
  services.clearScreen();
  services.resetPalette();  // 640 x 400, 16 colours, page 0: the machine's default screen
  game.state = GameState{};
  services.setPalette(0, 0, 0, 1);
  services.setPalette(15, 0, 0, 4);
  game.state.Direction = 3;
  game.state.clockTicks = 0;
  game.state.lineCrossings = 0;
  game.state.lapTicks = 0;
  game.state.frameDelay = 500;
  drawScreenFrame(services);
  buildImageBank(services, game.state, images);
  playIntro(game, images);
  // Keys typed while the show plays are dropped, so that none of them lands the player on a
  // screen he did not choose.
  services.discardTypedKeys();
}

Screen nextScreen(Screen from, Outcome outcome) {
  if (outcome == Outcome::kQuit) return Screen::kQuit;
  if (outcome == Outcome::kRestart) return Screen::kStartUp;
  switch (from) {
    case Screen::kSelect:
      return outcome == Outcome::kPlayerChosen ? Screen::kCourse : Screen::kRegister;
    case Screen::kRegister:
      return Screen::kSelect;
    case Screen::kCourse:
      return Screen::kDrive;
    case Screen::kDrive:
      return Screen::kRace;
    case Screen::kRace:
      return Screen::kResults;
    case Screen::kResults:
    case Screen::kStartUp:
    case Screen::kQuit:
      break;
  }
  return Screen::kStartUp;
}

void startGame(Game& game, ImageBank& images, RecordsFile& records) {
  for (;;) {
    startUp(game, images);
    Screen screen = Screen::kSelect;
    while (screen != Screen::kStartUp) {
      if (screen == Screen::kQuit) quitGame(game, records);
      screen = nextScreen(screen, runScreen(game, images, records, screen));
    }
  }
}

void quitGame(Game& game, RecordsFile& records) {
  game.current = Screen::kQuit;
  game.services.clearScreen();
  records.close();
  game.services.exitProgram(0);
}

}  // namespace lapo
