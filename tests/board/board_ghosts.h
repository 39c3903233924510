// The ghosts the board's tests send: the three golden races, driven once for the test program
// by the real game, and files made from them (another name, another race, a broken claim).
#pragma once

#include <string>
#include <string_view>

namespace lapo::testing {

struct GoldenGhosts {
  std::string alice;  // course 1, ALICE, 51.43
  std::string bob;    // course 2, BOB, 31.98
  std::string carol;  // course 3, CAROL, 67.54
};

// Made at the first call by the game on the golden scripts in a scratch folder.
const GoldenGhosts& goldenGhosts();

// `ghost` with the driver's name bytes `name` (Shift-JIS, up to 20 bytes), summed anew.
std::string renamedGhost(const std::string& ghost, std::string_view name);
// The same race with one more press of the gear the car is already in, at the `n`th idle poll
// after the first gear key: the same laps and total, but other keys, so another race for the
// board.
std::string anotherRaceOf(const std::string& ghost, int n);
// `ghost` claiming a total one tick faster than its keys drive, summed anew.
std::string fasterClaimOf(const std::string& ghost);

}  // namespace lapo::testing
