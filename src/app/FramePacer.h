// Where the frame loop waits between frames: on a grid of exactly 60
// deadlines a second, counted from an anchor, so the fraction of the
// 16.67 ms period is never lost and the loop runs at 60.0 frames a second,
// not at 1000 / 16 (a sleep truncated to whole milliseconds ran 62 a second,
// and then two frames fell into one refresh of a 60 Hz screen about every
// half second). Pure arithmetic on a steady clock in nanoseconds.
#pragma once

#include <cstdint>

struct FramePacer {
  static constexpr int64_t FramesPerSecond = 60;
  static constexpr int64_t SecondNs = 1000000000;

  int64_t anchor = 0;  // steady-clock time the grid counts from
  int64_t frames = 0;  // deadlines handed out since the anchor
  bool running = false;
  int64_t restarts = 0;  // times a late frame moved the grid

  // The k-th deadline after the anchor, exact to the nanosecond however far
  // the loop has run (no rounding error adds up).
  int64_t DeadlineAt(int64_t k) const { return anchor + k * SecondNs / FramesPerSecond; }

  // A frame has been presented at `now`: when the next one is to start. A
  // frame that ran past that deadline does not make the loop race to catch
  // up: the grid starts again from now, and the next frame starts at once.
  int64_t NextDeadline(int64_t now)
  {
    if (!running) {
      // The grid starts at this present; the next frame starts at once.
      running = true;
      anchor = now;
      frames = 0;
      return now;
    }
    const int64_t deadline = DeadlineAt(++frames);
    if (deadline >= now) return deadline;
    ++restarts;
    anchor = now;
    frames = 0;
    return now;
  }

  // After a pause (the focus-lost screen, a replay paced by its own steps,
  // frames paced by the screen's refresh) the grid starts afresh.
  void Restart() { running = false; }
};
