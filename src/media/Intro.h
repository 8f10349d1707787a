// The intro screen shown once at start-up.
#pragma once

#include <cstdint>

#include "media/Video.h"

// What the intro keeps between frames.
struct IntroState {
  SurfacePtr frames;  // intro.png: 4 x 4 frames of 64 x 64
  SurfacePtr frame;   // intro2.png: the border around the animation
  SurfacePtr badge;   // sdl_minibox.png
  bool loaded = false;
  int frameIndex = 0;
  int cycles = 0;
  uint32_t lastStep = 0;
  int steps = 0;  // animation steps taken, for the record
  uint32_t startTime = 0;  // the clock at the intro's first frame
};

// How long the intro plays before it says that a click skips it.
constexpr uint32_t IntroSkipNoticeMs = 1500;

extern IntroState introState;

// One frame of the intro; true on the frame it ends.
bool RunIntro();
// The same with the clock reading given.
bool RunIntroAt(uint32_t now);
