// Game: what the screens of the game share for one run of the program: the screen services,
// the game state, the image bank and the records file.
#pragma once

#include "app/game_state.h"
#include "images/image_bank.h"
#include "platform/services.h"
#include "roster/records_file.h"

namespace lapo {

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

struct Game {
  explicit Game(ScreenServices& services) : screen(services) {}

  ScreenServices& screen;
  GameState state;
  ImageBank images;
  RecordsFile records;
  Screen current = Screen::kStartUp;
};

}  // namespace lapo
