#include "app/FramePacer.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr int64_t Ms = 1000000;
constexpr int64_t Second = 1000 * Ms;

// The loop as the game runs it: a frame's work takes `work(i)` ns from its
// start, then the loop sleeps to the pacer's deadline (a sleep wakes
// `wakeLate` ns after it). Returns the frame start times.
template <typename Work>
std::vector<int64_t> RunLoop(FramePacer& pacer, int64_t start, int frames, Work work, int64_t wakeLate = 0)
{
  std::vector<int64_t> starts;
  int64_t now = start;
  for (int i = 0; i < frames; ++i) {
    starts.push_back(now);
    now += work(i);
    const int64_t deadline = pacer.NextDeadline(now);
    now = std::max(now, deadline + (deadline > now ? wakeLate : 0));
  }
  return starts;
}

TEST(FramePacer, HoldsExactlySixtyASecondOverAnyLength)
{
  // Light frames of varying cost and sleeps that wake a little late: the
  // deadlines stay on the grid, so no fraction of the period is lost. The
  // old loop (16 whole ms after a frame) ran 62.1 a second here.
  for (int64_t start : {int64_t{0}, 123456789 * Ms}) {
    FramePacer pacer;
    const int frames = 60 * 600;  // ten minutes
    auto starts = RunLoop(pacer, start, frames + 2, [](int i) { return (300 + (i * 37) % 900) * 1000; }, 80000);
    EXPECT_EQ(pacer.restarts, 0);
    // The grid starts at the first present (when frame 1 starts); frame
    // 1 + 60 * n starts within the wake-up delay after n seconds.
    for (int n : {1, 7, 60, 599, 600}) {
      const int64_t late = starts[1 + 60 * n] - (starts[1] + n * Second);
      EXPECT_GE(late, 0) << n;
      EXPECT_LE(late, 80000) << n;
    }
    // Every interval is one period (16.67 ms) but for the wake-up jitter.
    for (size_t i = 2; i < starts.size(); ++i) {
      const int64_t step = starts[i] - starts[i - 1];
      ASSERT_GE(step, 16666666 - 80000) << i;
      ASSERT_LE(step, 16666667 + 80000) << i;
    }
  }
}

TEST(FramePacer, DeadlinesAreExactOnTheGrid)
{
  FramePacer pacer;
  EXPECT_EQ(pacer.NextDeadline(1000), 1000);  // anchors at 1000: no wait
  EXPECT_EQ(pacer.DeadlineAt(1), 1000 + 16666666);
  EXPECT_EQ(pacer.DeadlineAt(2), 1000 + 33333333);
  EXPECT_EQ(pacer.DeadlineAt(3), 1000 + 50000000);
  EXPECT_EQ(pacer.DeadlineAt(60), 1000 + Second);
  EXPECT_EQ(pacer.DeadlineAt(60 * 3600 * 24), 1000 + 3600 * 24 * Second);
}

TEST(FramePacer, LateFrameRestartsTheGridWithoutCatchingUp)
{
  // One frame takes 100 ms: the next starts at once, the ones after it are
  // again a period apart; the six periods lost are not made up with a
  // burst of quick frames.
  FramePacer pacer;
  auto starts = RunLoop(pacer, 0, 20, [](int i) { return i == 5 ? 100 * Ms : 1 * Ms; });
  EXPECT_EQ(pacer.restarts, 1);
  EXPECT_EQ(starts[6] - starts[5], 100 * Ms);
  for (int i = 7; i < 20; ++i) {
    const int64_t step = starts[i] - starts[i - 1];
    EXPECT_GE(step, 16666666) << i;
    EXPECT_LE(step, 16666667) << i;
  }
}

TEST(FramePacer, FramesThatRunLongNeverSleep)
{
  // Every frame costs 20 ms: the loop runs as fast as it can, without a
  // sleep between frames, and never faster.
  FramePacer pacer;
  auto starts = RunLoop(pacer, 0, 30, [](int) { return 20 * Ms; });
  for (size_t i = 1; i < starts.size(); ++i) EXPECT_EQ(starts[i] - starts[i - 1], 20 * Ms) << i;
}

TEST(FramePacer, RestartAnchorsAfresh)
{
  FramePacer pacer;
  RunLoop(pacer, 0, 10, [](int) { return 1 * Ms; });
  // The focus-lost screen, say: 200 ms later the grid counts from there.
  pacer.Restart();
  const int64_t now = 5 * Second;
  EXPECT_EQ(pacer.NextDeadline(now), now);
  EXPECT_EQ(pacer.NextDeadline(now + 1 * Ms), now + 16666666);
  EXPECT_EQ(pacer.restarts, 0);
}

}  // namespace
