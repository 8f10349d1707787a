// The timers on the 32-bit millisecond clock, right up to and across its wrap
// to 0 after 49.7 days.
#include <gtest/gtest.h>

#include <cstdint>

#include "app/Timer.h"

namespace {

constexpr uint32_t Top = 0xFFFFFFFFu;  // the clock's last value before it wraps

TEST(Timer, FiresWhenMoreThanItsPeriodHasPassedAcrossTheWrap)
{
  struct Case {
    const char* what;
    uint32_t last, period, now;
    bool fires;
  } const cases[] = {
      {"exactly one period", 1000, 300, 1300, false},
      {"just past it", 1000, 300, 1301, true},
      {"a late frame", 1000, 300, 9000, true},
      // The stored time plus the period lies past the wrap, the clock not yet.
      {"sum past the wrap, clock before it", Top - 99, 300, Top - 49, false},
      {"sum past the wrap, clock at the end", Top - 99, 300, Top, false},
      // The clock has wrapped, the stored time plus the period not.
      {"clock past the wrap, sum before it", Top - 999, 300, 10, true},
      {"clock just past the wrap", Top - 299, 300, 0, false},
      {"one past the period across the wrap", Top - 299, 300, 1, true},
      {"stored at the last tick, one ms on", Top, 0, 0, true},
      {"stored right after the wrap", 2, 300, 303, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(PeriodPassed(c.last, c.period, c.now), c.fires);
    uint32_t last = c.last;
    EXPECT_EQ(TimerFires(last, c.period, c.now), c.fires);
    EXPECT_EQ(last, c.fires ? c.now : c.last) << "a firing stores the clock, else nothing changes";
  }
}

TEST(Timer, ElapsedTimeRunsOnThroughTheWrapAndTicksNeverCatchUp)
{
  EXPECT_EQ(ElapsedMs(Top, 0), 1u);
  EXPECT_EQ(ElapsedMs(Top - 9, 10), 20u);
  EXPECT_EQ(ElapsedMs(500, 500), 0u);

  // A 100 ms timer run for 200 frames of 16 ms fires every seventh frame,
  // across the wrap as anywhere else on the clock.
  auto firings = [](uint32_t start) {
    uint32_t now = start;
    uint32_t last = start;
    int count = 0;
    for (int frame = 0; frame < 200; ++frame) {
      now += 16;
      if (TimerFires(last, 100, now)) ++count;
    }
    return count;
  };
  EXPECT_EQ(firings(1000), 28);
  EXPECT_EQ(firings(Top - 1000), 28);

  // A stall of seconds fires it once.
  uint32_t last = Top - 50;
  EXPECT_TRUE(TimerFires(last, 100, 5000));
  EXPECT_FALSE(TimerFires(last, 100, 5016));
}

}  // namespace
