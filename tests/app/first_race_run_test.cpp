// The first race that the ghost and rival suites share, made once for a whole ctest run (the
// fixture first_race) into LAPO_FIRST_RACE_DIR; run only by that fixture, never on its own.
#include <gtest/gtest.h>

#include <fstream>

#include "app/ghost_runs.h"

namespace lapo::testing {

namespace {

TEST(FirstRaceRun, DISABLED_IsMadeForTheSuitesThatShareIt) {
  const char* dir = std::getenv("LAPO_FIRST_RACE_DIR");
  ASSERT_NE(dir, nullptr) << "the first race is made into LAPO_FIRST_RACE_DIR";
  const std::filesystem::path shared(dir);
  std::filesystem::remove_all(shared);
  std::filesystem::create_directories(shared);
  const HeadlessRun run = runHeadless(firstRaceScript(), shared);
  ASSERT_EQ(run.status, 0) << run.stderrText;
  // Written last: a suite takes the run only once it is whole.
  std::ofstream(shared / "made") << run.status;
}

}  // namespace

}  // namespace lapo::testing
