// GameState: every variable of the game in one record, reset at every start of the game flow.
#pragma once

#include <string>

namespace lapo {

// Numbers are single precision, as on the old machine, except the best times and the race
// total. Strings hold Shift-JIS bytes.
struct GameState {
  float Direction = 0;  // heading of the car, 1 = up, clockwise in 45-degree steps to 8
  float carX = 0;
  float carY = 0;
  float clockTicks = 0;  // race clock, 100 ticks a second
  float gearCost = 0;    // ticks each frame wait adds to the clock
  float frameDelay = 0;  // empty iterations of one frame wait
  float lineCrossings = 0;
  float lapTicks = 0;
  float lapSumTicks = 0;
  float probeColour = 0;
  std::string keyPressed;
  float slotNo = 0;
  float playerSlot = 0;
  float courseNo = 0;
  std::string rowName;
  std::string currentName;
  double bestTime1 = 0;
  double bestTime2 = 0;
  double bestTime3 = 0;
  double totalSeconds = 0;
};

}  // namespace lapo
