// The race clock keeps step with real time: in every gear a second on the race clock takes
// about a second of the old machine's time, which the window's pacing makes real time.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "support/headless.h"

namespace lapo {
namespace {

using testing::runHeadless;
using testing::ScratchDir;

constexpr int kFramesDriven = 1500;
constexpr double kCrashTicks = 200;  // the penalty of a crash, not time that passed

struct GearCase {
  const char* key;
  const char* label;
};

void PrintTo(const GearCase& gear, std::ostream* out) {
  *out << "gear " << gear.label;
}

class RacePaceTest : public ::testing::TestWithParam<GearCase> {};

// Player 1 on the practice course, the gear taken at once, then the car left to run: it steps
// every frame and bounces off whatever it meets.
std::string raceInGear(const std::string& gear) {
  return "key:1\nkey:4\nkey:s\nkey:" + gear + "\ndump:from\nidle:" + std::to_string(kFramesDriven) +
         "\ndump:to\nkey:q\nkey:q\n";
}

TEST_P(RacePaceTest, ClockSecondsPerModelledSecondStayNearOne) {
  ScratchDir dir;
  const auto run = runHeadless(raceInGear(GetParam().key), dir.path());
  ASSERT_EQ(run.status, 0) << run.stderrText;
  const auto from = run.json("from");
  const auto to = run.json("to");
  ASSERT_EQ(to["screen"], "race");
  ASSERT_EQ(to["polls"].get<double>() - from["polls"].get<double>(), kFramesDriven);

  const double crashes = to["beeps"].get<double>() - from["beeps"].get<double>();
  const double ticks = to["state"]["clockTicks"].get<double>() -
                       from["state"]["clockTicks"].get<double>() - kCrashTicks * crashes;
  const double modelSeconds =
      (to["modelMicros"].get<double>() - from["modelMicros"].get<double>()) / 1e6;
  const double ratio = ticks / 100 / modelSeconds;
  EXPECT_GE(ratio, 0.9) << GetParam().label;
  EXPECT_LE(ratio, 1.1) << GetParam().label;
}

INSTANTIATE_TEST_SUITE_P(EachGear, RacePaceTest,
                         ::testing::Values(GearCase{"s", "Low"}, GearCase{"d", "2"},
                                           GearCase{"f", "3"}, GearCase{"g", "Top"}),
                         [](const auto& gear) { return std::string(gear.param.key); });

}  // namespace
}  // namespace lapo
