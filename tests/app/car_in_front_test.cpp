// The player's car in front of the ghost and the rivals: where one of them and the car overlap,
// the picture shows the car whole, as it is without them, and the ghost only around it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ghost_check.h"
#include "app/ghost_runs.h"
#include "support/headless.h"

namespace lapo {
namespace {

using testing::dumpedRace;
using testing::FirstRaceSuite;
using testing::HeadlessRun;
using testing::kAliceAgain;
using testing::runHeadless;
using testing::ScratchDir;

// The first frames, while the ghost and the rival, both ALICE's best race, are still close to
// the car.
constexpr int kCloseFrames = 40;

// ALICE again on course 1, dumped after each of its first frames.
std::string closeRaceScript() {
  return dumpedRace(kAliceAgain, "c", kCloseFrames, 1);
}

bool inks(const Image& image, int left, int top, int x, int y) {
  return x >= left && y >= top && x - left < image.width() && y - top < image.height() &&
         image.at(x - left, y - top) != 0;
}

const Image& carImage(const nlohmann::json& place, const char* heading) {
  return startGateOf(1).images.car(place[heading].get<int>());
}

class CarInFront : public FirstRaceSuite {};

TEST_F(CarInFront, TheCarStandsWholeInFrontOfTheGhostAndTheRival) {
  ASSERT_EQ(first->status, 0) << first->stderrText;
  ScratchDir withDir;
  ScratchDir withoutDir;
  for (const ScratchDir* dir : {&withDir, &withoutDir}) takeFirstRecords(dir->path());
  const std::string ghost = alicesGhost().string();
  const HeadlessRun with =
      runHeadless(closeRaceScript(), withDir.path(), {"--ghost", "--rival", ghost});
  const HeadlessRun without = runHeadless(closeRaceScript(), withoutDir.path());
  ASSERT_EQ(with.status, 0) << with.stderrText;
  ASSERT_EQ(without.status, 0) << without.stderrText;
  int hidden = 0;       // pixels of the ghost's car that the car keeps in front of it
  int overlapping = 0;  // dumps in which the ghost's car and the car overlap
  int aroundShown = 0;  // of them, those that show some of the ghost around the car
  for (int i = 1; i <= kCloseFrames; ++i) {
    const std::string name = "c" + std::to_string(i);
    const auto dump = with.json(name);
    ASSERT_EQ(dump["screen"], "race") << name;
    ASSERT_EQ(dump["ghost"], dump["rivals"][0]) << name;  // both drive ALICE's race
    const auto shownWith = with.screen(name);
    const auto shownWithout = without.screen(name);
    ASSERT_EQ(shownWith.size(), shownWithout.size()) << name;
    const int carX = dump["state"]["carX"];
    const int carY = dump["state"]["carY"];
    const Image& car = carImage(dump["state"], "Direction");
    const int ghostX = dump["ghost"]["x"];
    const int ghostY = dump["ghost"]["y"];
    const Image& ghostCar = carImage(dump["ghost"], "heading");
    int hiddenHere = 0;
    int differ = 0;
    for (std::size_t at = 0; at < shownWith.size(); ++at) {
      const int x = static_cast<int>(at % 640);
      const int y = static_cast<int>(at / 640);
      const bool onCar = inks(car, carX, carY, x, y);
      if (onCar) {
        EXPECT_EQ(shownWith[at], shownWithout[at])
            << name << ": the car at (" << x << ", " << y << ") is drawn over";
        hiddenHere += inks(ghostCar, ghostX, ghostY, x, y) ? 1 : 0;
      }
      differ += shownWith[at] != shownWithout[at] ? 1 : 0;
    }
    hidden += hiddenHere;
    overlapping += hiddenHere > 0 ? 1 : 0;
    aroundShown += hiddenHere > 0 && differ > 0 ? 1 : 0;
  }
  EXPECT_GT(hidden, 0);
  EXPECT_GT(overlapping, 1);
  EXPECT_GT(aroundShown, 0);
}

}  // namespace
}  // namespace lapo
