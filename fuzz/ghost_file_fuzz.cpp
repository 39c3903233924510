// Fuzzes the ghost reader with any content up to 8000 bytes: it never fails but by refusing
// with a reason, what it takes writes back to exactly the bytes it read, and the hidden race
// of any ghost it takes runs to an answer on a plane with the start gate.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "race/ghost_race.h"
#include "roster/ghost_file.h"

namespace {

constexpr std::size_t kMaxContent = 8000;

[[noreturn]] void fault(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

lapo::GraphicsPlane gatePlane() {
  lapo::GraphicsPlane plane;
  plane.box(1, 1, 639, 260, 6);
  plane.line(171, 21, 171, 61, 4);
  plane.filledBox(175, 21, 177, 61, 2);
  return plane;
}

void raceTheGhost(const lapo::GhostRecord& ghost) {
  static const lapo::GraphicsPlane plane = gatePlane();
  lapo::GameState start;
  start.Direction = 3;
  start.carX = 31;
  start.carY = 31;
  start.frameDelay = 300;
  start.gearCost = 4;
  const lapo::ImageBank images;
  std::string why;
  const auto track = lapo::runGhostRace(plane, start, images, ghost, why);
  if (track && (track->size() != ghost.polls.size() + 1 || !why.empty())) {
    fault("a ghost taken is not one step a poll");
  }
  if (!track && why.empty()) fault("a ghost refused without a reason");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > kMaxContent) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string why;
  const auto ghost = lapo::decodeGhost(bytes, why);
  if (!ghost) {
    if (why.empty()) fault("a file refused without a reason");
    return 0;
  }
  if (lapo::encodeGhost(*ghost) != bytes) fault("a ghost does not write back as it was read");
  if (ghost->slot < 1 || ghost->slot > 9 || ghost->course < 1 || ghost->course > 3) {
    fault("a ghost of no slot or course was taken");
  }
  raceTheGhost(*ghost);
  return 0;
}
