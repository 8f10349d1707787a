#include "objects/Bonus.h"

#include "app/GameRandom.h"
#include "app/Globals.h"
#include "app/Platform.h"
#include "app/Timer.h"
#include "game/HudLayout.h"
#include "game/TutorialHints.h"
#include "media/Video.h"

namespace {

constexpr int CapsuleSize = 36;
constexpr int CapsuleFrames = 15;
constexpr int MaxAmplitude = 20;
constexpr int MissLineX = 640;


uint32_t lastWobbleTick = 0;
uint32_t lastAnimationTick = 0;
int sharedFrame = 0;  // the stack icons' frame

// The halo: red for the kinds that hurt the player, green for the rest.
bool IsBadKind(int kind)
{
  return kind == ShadowBallBonus || kind == ShrinkBallsBonus || kind == ShrinkPaddleBonus;
}

bool IsBonusKind(int kind) { return kind >= 0 && kind < BonusKindCount; }

// The selection folded back into the stack (a restore or two spends in one
// frame can leave it past the end).
int WrappedSelection(int selected, int n)
{
  const int s = selected % n;
  return s < 0 ? s + n : s;
}

}  // namespace

CBonus::CBonus()
{
  capsules.reserve(20);
  bonusStack.reserve(20);
}

CBonus::~CBonus() = default;

void CBonus::SpawnCapsule(int32_t x, int32_t y, int32_t kind)
{
  Capsule c;
  c.kind = kind;
  c.frame = GameRandom() % 10;
  c.x = x;
  c.baseY = y;
  c.drawX = x;
  c.drawY = y;
  capsules.push_back(c);
  // The hint points at the capsule's centre.
  TutorialHintTable.TriggerHint(x + CapsuleSize / 2, y + CapsuleSize / 2, PowerUpHints, kind);
}

void CBonus::UpdateCapsules()
{
  const bool wobble = TimerFires(lastWobbleTick, 10);
  for (size_t i = 0; i < capsules.size();) {
    Capsule& c = capsules[i];
    c.x += FrameScale * 0.4;
    c.drawX = static_cast<int32_t>(c.x);
    c.drawY = static_cast<int32_t>(c.amplitude * CosTable[WholeDegrees(c.phase)] + c.baseY);
    if (wobble) {
      c.phase = (c.phase + 3) % 360;
      if (c.amplitude < MaxAmplitude) c.amplitude += 1;
    }
    if (c.drawX > MissLineX) {
      // Missed: it simply leaves the screen.
      capsules[i] = capsules.back();
      capsules.pop_back();
      continue;
    }
    ++i;
  }
}

int32_t CBonus::CatchCapsule(int32_t paddleX, int32_t paddleY, int32_t width, int32_t height)
{
  for (size_t i = 0; i < capsules.size(); ++i) {
    const Capsule& c = capsules[i];
    // Touching counts: every edge is inclusive.
    if (paddleX <= c.drawX + CapsuleSize && c.drawX <= paddleX + width &&
        paddleY <= c.drawY + CapsuleSize && c.drawY <= paddleY + height) {
      const int32_t kind = c.kind;
      capsules[i] = capsules.back();
      capsules.pop_back();
      return kind;
    }
  }
  return -1;
}

void CBonus::DrawBonuses()
{
  if (TimerFires(lastAnimationTick, 60)) {
    sharedFrame = (sharedFrame + 1) % CapsuleFrames;
    for (Capsule& c : capsules) c.frame = (c.frame + 1) % CapsuleFrames;
  }

  SDL_Rect src;
  for (const Capsule& c : capsules) {
    MakeRect(src, CapsuleSize * c.frame, CapsuleSize * c.kind, CapsuleSize, CapsuleSize);
    DrawSprite(c.drawX, c.drawY, Images[ImgBonuses].get(), &src);
    MakeRect(src, IsBadKind(c.kind) ? 0 : 60, 0, 60, 60);
    DrawSprite(c.drawX - 12, c.drawY - 12, Images[ImgBonusesAura].get(), &src);
  }

  const int n = StackSize();
  if (n == 0) return;
  selected = WrappedSelection(selected, n);

  // The bar shows the selection in the middle with its neighbours either
  // side; a stack of one or two has no neighbour to repeat on the left of
  // entry 0, so it starts in the middle slot.
  int slot = 0;
  int k = selected == 0 ? n - 1 : selected - 1;
  if (selected == 0 && n < 3) {
    slot = 1;
    k = 0;
  }
  const int slots = n < 3 ? n : 3;
  for (int drawn = 0; drawn < slots && slot < 3; ++drawn, ++slot, k = (k + 1) % n) {
    const int kind = bonusStack[static_cast<size_t>(k)];
    if (slot == 1) {
      MakeRect(src, 0, 0, StackIconSize, StackIconSize);
      DrawSprite(StackSlotX[1], StackMiddleY, Images[ImgTransp].get(), &src);
      TutorialHintTable.TriggerHint(StackSlotX[1] + StackIconSize / 2, StackMiddleY,
                                    GameEventHints, 2);
    }
    MakeRect(src, StackIconSize * sharedFrame, StackIconSize * kind, StackIconSize, StackIconSize);
    DrawSprite(StackSlotX[slot], slot == 1 ? StackMiddleY : StackSideY,
               Images[ImgBonusesSmall].get(), &src);
  }
}

void CBonus::PushBonus(int32_t kind)
{
  // A damaged saved game may hold any number here; only real kinds go on.
  if (IsBonusKind(kind)) bonusStack.push_back(kind);
}

int32_t CBonus::UseSelectedBonus()
{
  const int n = StackSize();
  if (n == 0) return -1;
  const size_t at = static_cast<size_t>(WrappedSelection(selected, n));
  const int32_t kind = bonusStack[at];
  bonusStack[at] = bonusStack.back();
  bonusStack.pop_back();
  // The selection stays put, so the entry moved into its slot is next.
  return kind;
}

void CBonus::SelectBonus(bool next)
{
  const int n = StackSize();
  if (n == 0) {
    selected = 0;
    return;
  }
  const int s = WrappedSelection(selected, n);
  selected = next ? (s + 1) % n : (s == 0 ? n - 1 : s - 1);
}

void CBonus::ClearBonuses(bool clearStack)
{
  capsules.clear();
  if (clearStack) {
    bonusStack.clear();
    selected = 0;
  }
}

int32_t CBonus::StackEntry(int index) const
{
  return index >= 0 && index < StackSize() ? bonusStack[static_cast<size_t>(index)] : -1;
}
