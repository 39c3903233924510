// The ghost's hidden race: the keys of a race driven again on a copy of its start picture go
// exactly where the race went, at the same clock, and keys that do not drive a whole race to
// its total are refused.
#include "race/ghost_race.h"

#include <gtest/gtest.h>

#include <string>

#include "race/courses.h"
#include "race/race_fixture.h"
#include "race/race_loop.h"
#include "race/race_setup.h"
#include "support/noting_watch.h"

namespace lapo {
namespace {

using testing::RaceTest;

GhostStep liveStep(const GameState& s, float clockTicks) {
  return {clockTicks, static_cast<int>(s.carX), static_cast<int>(s.carY),
          static_cast<int>(s.Direction), static_cast<int>(s.lineCrossings)};
}

// Three laps of the practice course round the blocks under the start line, with gears and a
// crash on the way (race_golden_test has the route), driven live on a FakeHost. The live car's
// place is taken at every poll: the frame before has ended, its wait included.
class GhostRaceTest : public RaceTest {
 protected:
  GhostRaceTest() {
    drawCourse(game, images, 4);
    drawStartGate(game);
    placeCar(31, 31, 3);
    game.state.frameDelay = 300;
    game.state.gearCost = 4;
    game.watch = &watch;
    watch.onRaceStart = [this](const Game& started) {
      startPlane = started.services.machine().plane;
      startState = started.state;
    };
    host.onPoll = [this](const Machine&) {
      const GameState& s = game.state;
      if (polls++ > 0) live.push_back(liveStep(s, s.clockTicks - s.gearCost));
    };
    queueKeys({"d"});
    queueIdlePolls(64);
    for (int lap = 0; lap < 3; ++lap) {
      queueIdlePolls(13);
      queueKeys({"3", lap == 1 ? "1" : "3"});  // lap 2 turns the wrong way and crashes
      queueIdlePolls(19);
      queueKeys({"3", "3", lap == 2 ? "g" : ""});
      queueIdlePolls(13);
      queueKeys({"3", "3"});
      queueIdlePolls(19);
      queueKeys({"3", "3", "s"});
    }
  }

  // Runs the live race to its end; the ghost of it.
  GhostRecord race() {
    live.push_back(liveStep(game.state, 0));
    EXPECT_EQ(runRace(game, images), Outcome::kFinished);
    live.push_back(liveStep(game.state, game.state.clockTicks));
    // The laps as the race printed them, in ticks, on rows 19 to 21 from column 60.
    std::array<float, 3> laps{};
    for (int lap = 0; lap < 3; ++lap) {
      laps[static_cast<std::size_t>(lap)] = std::stof(textAt(19 + lap, 60, 7)) * 100;
    }
    return GhostRecord{1, 1, game.state.lapSumTicks, watch.polls, "RACER", laps, "0"};
  }
  std::optional<GhostTrack> ghostOf(const GhostRecord& ghost) {
    why.clear();
    return runGhostRace(startPlane, startState, images, ghost, why);
  }

  testing::NotingWatch watch;
  GraphicsPlane startPlane;
  GameState startState;
  GhostTrack live;
  int polls = 0;
  std::string why;
};

TEST_F(GhostRaceTest, TheGhostGoesWhereTheRaceWentAtTheSameClock) {
  GhostRecord ghost = race();
  std::array<float, 3> laps{};
  const auto track = runGhostRace(startPlane, startState, images, ghost, why, &laps);
  ASSERT_TRUE(track.has_value()) << why;
  // The laps the keys drove are the laps the race printed, and they add up to its total.
  EXPECT_EQ(laps, ghost.lapTicks);
  EXPECT_GT(laps[2], 0);
  EXPECT_EQ(laps[0] + laps[1] + laps[2], game.state.lapSumTicks);
  // A format 1 ghost claims no laps: its keys alone decide.
  ghost.format = kFirstGhostFormat;
  ghost.lapTicks = {};
  EXPECT_TRUE(ghostOf(ghost).has_value()) << why;
  ASSERT_TRUE(raceDrivenToTheEnd(game.state));
  EXPECT_GT(host.beeps, 0);  // the route has its crashes
  EXPECT_EQ(track->size(), watch.polls.size() + 1);
  EXPECT_EQ(*track, live);
}

TEST_F(GhostRaceTest, KeysThatDoNotDriveTheWholeRaceAreRefused) {
  struct Case {
    const char* name;
    std::function<void(GhostRecord&)> change;
    std::string why;
  };
  const Case cases[] = {
      {"the last poll lost", [](GhostRecord& g) { g.polls.pop_back(); },
       "its keys do not end at a final crossing"},
      {"half the race", [](GhostRecord& g) { g.polls.resize(g.polls.size() / 2); },
       "its keys do not end at a final crossing"},
      {"a poll after the end", [](GhostRecord& g) { g.polls += '\0'; },
       "its race ends before its last key"},
      {"another total", [](GhostRecord& g) { g.totalTicks += 1; },
       "its keys give another total than it claims"},
      {"the start in another gear", [](GhostRecord& g) { g.polls[0] = 'g'; },
       "its keys give another total than it claims"},
      {"other laps, the same total",
       [](GhostRecord& g) {
         g.lapTicks[0] += 5;
         g.lapTicks[1] -= 5;
       },
       "its keys give other laps than it claims"},
  };
  const GhostRecord good = race();
  ASSERT_TRUE(ghostOf(good).has_value()) << why;
  for (const Case& c : cases) {
    GhostRecord bad = good;
    c.change(bad);
    EXPECT_FALSE(ghostOf(bad).has_value()) << c.name;
    EXPECT_EQ(why, c.why) << c.name;
  }
}

TEST_F(GhostRaceTest, TheHiddenRaceLeavesTheLiveMachineAlone) {
  const GhostRecord ghost = race();
  const Machine& machine = screen.machine();
  const auto clockBefore = machine.clock.nanos();
  const auto pollsBefore = machine.polls;
  const auto changesBefore = machine.changes;
  const int beepsBefore = host.beeps;
  ASSERT_TRUE(ghostOf(ghost).has_value()) << why;
  EXPECT_EQ(machine.clock.nanos(), clockBefore);
  EXPECT_EQ(machine.polls, pollsBefore);
  EXPECT_EQ(machine.changes, changesBefore);
  EXPECT_EQ(host.beeps, beepsBefore);
}

TEST(GhostStepAt, TakesTheLastStepWhoseClockIsNotPastTheLiveClock) {
  const GhostTrack track{
      {0, 31, 31, 3}, {5, 33, 31, 3}, {10, 35, 31, 3}, {210, 33, 33, 6}, {212, 31, 35, 6}};
  struct Case {
    float clock;
    int x;
  };
  const Case cases[] = {{0, 31},   {4, 31},   {5, 33},   {9, 33},   {10, 35},
                        {209, 35}, {210, 33}, {211, 33}, {212, 31}, {5000, 31}};
  for (const Case& c : cases) EXPECT_EQ(ghostStepAt(track, c.clock).carX, c.x) << c.clock;
}

}  // namespace
}  // namespace lapo
