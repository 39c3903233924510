// Two copies of the game on one records file at the same time, each registering and racing in
// its own slot again and again: at the end both players' records are whole and nothing else
// in the file was touched.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "hardening/game_scripts.h"
#include "support/headless.h"

namespace lapo::testing {
namespace {

// Enough games that the two runs overlap for a good while, each race ending in two writes.
constexpr int kGamesEach = 150;

std::string nameOf(const std::string& player, int game) {
  return player + std::to_string(game);
}

std::string gamesInSlot(int slot, const std::string& player) {
  std::string script;
  for (int game = 0; game < kGamesEach; ++game) {
    script += "key:R\nkey:" + std::to_string(slot) + "\nline:" + nameOf(player, game) + "\n" +
              raceOfCourseOne(slot);
  }
  return script + "key:q\n";
}

struct TimedRun {
  HeadlessRun run;
  std::chrono::steady_clock::time_point started;
  std::chrono::steady_clock::time_point ended;
};

// Runs the game with `shared` as its working directory (where lapo.dat lies) and its script
// and dumps in `own`.
TimedRun playIn(const std::filesystem::path& shared, const std::filesystem::path& own,
                const std::string& script) {
  TimedRun timed;
  timed.started = std::chrono::steady_clock::now();
  timed.run = runHeadless(script, own, {}, {"env", "-C", shared.string()});
  timed.ended = std::chrono::steady_clock::now();
  return timed;
}

double timeAt(const std::string& bytes, std::size_t at) {
  double value = 0;
  std::memcpy(&value, bytes.data() + at, sizeof value);
  return value;
}

std::string paddedName(const std::string& name) {
  return (name + std::string(20, ' ')).substr(0, 20);
}

TEST(TwoPrograms, RacingInDifferentSlotsOfOneFileLeaveBothRecordsWhole) {
  ScratchDir shared;
  ScratchDir first;
  ScratchDir second;
  constexpr int kFirstSlot = 2;
  constexpr int kSecondSlot = 7;

  TimedRun one;
  TimedRun two;
  std::thread other(
      [&] { two = playIn(shared.path(), second.path(), gamesInSlot(kSecondSlot, "BRAVO")); });
  one = playIn(shared.path(), first.path(), gamesInSlot(kFirstSlot, "ALPHA"));
  other.join();
  ASSERT_EQ(one.run.status, 0) << one.run.stderrText;
  ASSERT_EQ(two.run.status, 0) << two.run.stderrText;
  // The test means something only if the two games were running at the same time.
  ASSERT_LT(one.started, two.ended);
  ASSERT_LT(two.started, one.ended);

  const std::string bytes = readFile(shared.path() / "lapo.dat");
  ASSERT_EQ(bytes.size(), kSecondSlot * 128U) << "the file ends after the last record written";
  for (int slot = 1; slot <= 7; ++slot) {
    SCOPED_TRACE("slot " + std::to_string(slot));
    const std::size_t at = static_cast<std::size_t>(slot - 1) * 128;
    if (slot != kFirstSlot && slot != kSecondSlot) {
      EXPECT_EQ(bytes.substr(at, 128), std::string(128, '\0')) << "a slot nobody used";
      continue;
    }
    const std::string player = slot == kFirstSlot ? "ALPHA" : "BRAVO";
    EXPECT_EQ(bytes.substr(at, 20), paddedName(nameOf(player, kGamesEach - 1)));
    EXPECT_EQ(timeAt(bytes, at + 20), kCourseOneTotal);
    EXPECT_EQ(timeAt(bytes, at + 28), 1000.0);
    EXPECT_EQ(timeAt(bytes, at + 36), 1000.0);
  }
}

}  // namespace
}  // namespace lapo::testing
