// The pacer's deadlines: modelled time laid on the wall clock from where pacing started, and a
// fresh start after a restart or a stall longer than a quarter second.
#include "hosts/pacer.h"

#include <gtest/gtest.h>

namespace lapo {
namespace {

using namespace std::chrono_literals;
constexpr std::int64_t kMilli = 1'000'000;

TEST(Pacer, LaysModelledTimeOnTheWallClockAndStartsAgainAfterAStall) {
  const Pacer::Clock::time_point start{10s};
  struct Step {
    const char* what;
    std::chrono::milliseconds now;                 // after start
    std::int64_t modelMillis;                      // modelled time reached
    std::optional<std::chrono::milliseconds> due;  // after start; nothing: started again
  };
  const Step steps[] = {
      {"the first frame starts pacing", 0ms, 1000, std::nullopt},
      {"a frame ahead of real time", 5ms, 1016, 16ms},
      {"a frame behind, within the lag", 200ms, 1032, 32ms},
      {"a long stall starts again", 600ms, 1048, std::nullopt},
      {"paced from the new start", 601ms, 1064, 616ms},
  };
  Pacer pacer;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    const auto due = pacer.deadline(start + step.now, step.modelMillis * kMilli);
    if (step.due) {
      ASSERT_TRUE(due.has_value());
      EXPECT_EQ(*due, start + *step.due);
    } else {
      EXPECT_FALSE(due.has_value());
    }
  }
  pacer.restart();
  EXPECT_FALSE(pacer.deadline(start + 602ms, 1080 * kMilli).has_value());
  EXPECT_EQ(pacer.deadline(start + 603ms, 1096 * kMilli), start + 618ms);
}

}  // namespace
}  // namespace lapo
