// Timers on the game's millisecond clock. The clock is 32 bits wide and wraps
// round to 0 after about 49.7 days; every timer measures the time since its
// last firing as a difference, which stays right across the wrap. (A sum such
// as "last + period < now" overflows near the wrap, and the timer would then
// stand still until the clock caught up with the stored time again.)
#pragma once

#include <cstdint>

#include "app/Platform.h"

// Milliseconds from `since` to `now`, across the clock's wrap as well.
constexpr uint32_t ElapsedMs(uint32_t since, uint32_t now) { return now - since; }

// True when the clock is more than `period` ms past `since`.
constexpr bool PeriodPassed(uint32_t since, uint32_t period, uint32_t now)
{
  return ElapsedMs(since, now) > period;
}

// A periodic timer: fires when the clock is more than `period` ms past its
// last firing, and `last` becomes `now`. A late frame fires it once; it never
// catches up.
inline bool TimerFires(uint32_t& last, uint32_t period, uint32_t now)
{
  if (!PeriodPassed(last, period, now)) return false;
  last = now;
  return true;
}

// The same on the game's one clock.
inline bool TimerFires(uint32_t& last, uint32_t period) { return TimerFires(last, period, GetTicks()); }
