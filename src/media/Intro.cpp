#include "media/Intro.h"

#include "app/Input.h"
#include "app/Platform.h"
#include "app/Timer.h"
#include "media/MyString.h"

IntroState introState;

namespace {

constexpr uint32_t IntroStepMs = 60;
constexpr int IntroFrameSize = 64;
// Ten full turns of the emblem after the first one.
constexpr int IntroCycles = 10;
constexpr int EscapeKey = 27;

void DrawImage(int x, int y, const SurfacePtr& image, const SDL_Rect* source)
{
  if (image) DrawSprite(x, y, image.get(), source);
}

}  // namespace

bool RunIntro() { return RunIntroAt(GetTicks()); }

bool RunIntroAt(uint32_t now)
{
  IntroState& s = introState;
  if (!s.loaded) {
    s.loaded = true;
    s.startTime = now;
    s.frames = LoadImage("intro.png");
    s.frame = LoadImage("intro2.png");
    s.badge = LoadImage("sdl_minibox.png");
  }

  ClearScreen();
  DrawImage(280, 187, s.frame, nullptr);
  SDL_Rect source;
  MakeRect(source, IntroFrameSize * (s.frameIndex % 4), IntroFrameSize * (s.frameIndex / 4), IntroFrameSize,
           IntroFrameSize);
  DrawImage(288, 195, s.frames, &source);
  DrawImage(547, 431, s.badge, nullptr);
  // The opening plays for seconds; after a moment it says how to skip it.
  if (now - s.startTime >= IntroSkipNoticeMs) FontSmall.DrawText(0, 300, "Click to skip", AlignCentre);

  // A skip winds the animation to the frame just before the last cycle
  // closes, so the step below ends the intro in this same frame.
  if (IsKeyDown(EscapeKey) || RightButton || LeftButton) {
    LeftButton = false;
    RightButton = false;
    s.frameIndex = 14;
    s.cycles = 100;
    s.lastStep = 0;
  }

  if (TimerFires(s.lastStep, IntroStepMs, now)) {
    s.frameIndex = (s.frameIndex + 1) % 16;
    ++s.steps;
    if (s.frameIndex == 15) {
      ++s.cycles;
      if (s.cycles > IntroCycles) {
        s.frames.reset();
        s.frame.reset();
        s.badge.reset();
        SetMenuPointer(true);
        return true;
      }
    }
  }
  return false;
}
