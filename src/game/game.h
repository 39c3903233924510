// Game: what the screens of the game share for one run of the program: the screen services,
// the game state, the screen shown, and whatever watches the game go by.
#pragma once

#include <string>

#include "game/game_state.h"
#include "game/screen.h"
#include "machine/screen_services.h"

namespace lapo {

// How a screen ends; the game flow picks the next screen from it.
enum class Outcome {
  kQuit,          // "q" on a menu screen
  kPlayerChosen,  // player select: a digit 1-9
  kRegistration,  // player select: any other key
  kRegistered,    // registration: the record is written
  kCourseChosen,  // course select: 1-4
  kRace,          // drive screen: "s"
  kFinished,      // race: the line count ended it
  kRestart,       // race: "q"; results: any key
};

struct Game;

// What may watch the game go by (the ghosts beside the races) without changing how it plays:
// it hears of the moments a ghost needs and nothing of it goes back into the game.
class GameWatch {
 public:
  GameWatch() = default;
  GameWatch(const GameWatch&) = delete;
  GameWatch& operator=(const GameWatch&) = delete;
  virtual ~GameWatch() = default;

  // A race starts, with the course, the gate and the car drawn ready.
  virtual void raceStarted(const Game& game) = 0;
  // The race polled the keyboard, and got `key` ("" for none).
  virtual void racePolled(const std::string& key) = 0;
  // The race just finished is the driver's new best on its course, and the record is written.
  virtual void bestRaceKept(const Game& game) = 0;
  // A player was registered anew in `slot`: the best races of the one before are gone.
  virtual void slotRegistered(int slot) = 0;
};

// The image bank and the records file belong to whoever starts the game, and the screens that
// use them are handed them.
struct Game {
  explicit Game(ScreenServices& theServices, GameWatch* theWatch = nullptr)
      : services(theServices), watch(theWatch) {}

  ScreenServices& services;
  GameState state;
  Screen current = Screen::kStartUp;
  // None in a game nobody watches (a test, the ghost's own hidden race).
  GameWatch* watch;
};

}  // namespace lapo
