// Game: what the screens of the game share for one run of the program: the screen services,
// the game state, the image bank and the records file.
#pragma once

#include <functional>
#include <string>

#include "game/game_state.h"
#include "machine/screen_services.h"

namespace lapo {

struct ImageBank;
class RecordsFile;
class GhostStore;

// The screens of the game flow, as they show in dumps.
enum class Screen { kStartUp, kSelect, kRegister, kCourse, kDrive, kRace, kResults, kQuit };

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

// The image bank and the records file live as long as the game and belong to whoever starts
// it; the screens reach them through here.
struct Game {
  Game(ScreenServices& theServices, ImageBank& theImages, RecordsFile& theRecords)
      : services(theServices), images(theImages), records(theRecords) {}

  ScreenServices& services;
  GameState state;
  ImageBank& images;
  RecordsFile& records;
  Screen current = Screen::kStartUp;
  // The race's polls so far, one byte each (roster/ghost_file.h), kept for its ghost.
  std::string racePolls;
  // Where a best race's ghost is kept; none in a game that keeps no ghosts.
  GhostStore* ghosts = nullptr;
  // Told when a race starts, with the course, the gate and the car drawn ready: the ghost's
  // hidden race starts from that picture.
  std::function<void(const Game&)> raceStarted;
};

}  // namespace lapo
