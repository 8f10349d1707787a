#include "objects/Exploision.h"

#include "app/Platform.h"
#include "app/Timer.h"
#include "media/Sound.h"
#include "media/Video.h"

namespace {

constexpr uint32_t FrameStepMs = 80;
constexpr int FrameCount = 9;
constexpr int ImageWidth = 45;
constexpr int ImageHeight = 41;
// The sheet's strip left of this belongs to the brick field's hit flashes.
constexpr int SheetLeft = 40;

// Decided by the brick-layer call and reused by the other one, so both
// layers step together.
uint32_t lastStep = 0;
bool advance = false;

}  // namespace

CExploision::CExploision() { explosions.reserve(30); }
CExploision::~CExploision() = default;

void CExploision::SpawnExplosion(int32_t x, int32_t y, int32_t kind)
{
  Explosion e;
  e.x = x;
  e.y = y;
  e.kind = kind;
  e.frame = 0;
  explosions.push_back(e);
  // One bang per explosion, even when several start in the same frame.
  PlaySound(SndExplode, 0);
}

void CExploision::DrawExplosions(bool brickLayer)
{
  if (brickLayer) {
    advance = TimerFires(lastStep, FrameStepMs);
  }

  for (size_t i = 0; i < explosions.size();) {
    Explosion& e = explosions[i];
    if ((e.kind == BrickBurst) != brickLayer) {
      ++i;
      continue;
    }
    SDL_Rect source;
    MakeRect(source, SheetLeft + ImageWidth * e.kind, ImageHeight * e.frame, ImageWidth,
             ImageHeight);
    DrawSprite(e.x, e.y, Images[ImgExploision].get(), &source);
    if (advance && ++e.frame >= FrameCount) {
      explosions[i] = explosions.back();
      explosions.pop_back();
      continue;  // the moved-in explosion is looked at in this same slot
    }
    ++i;
  }
}

void CExploision::ClearExplosions() { explosions.clear(); }
