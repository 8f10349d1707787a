#include "objects/Bonus.h"

// Placeholder until the capsules are written.

CBonus::CBonus()
{
  capsules.reserve(20);
  bonusStack.reserve(20);
}
CBonus::~CBonus() = default;

void CBonus::SpawnCapsule(int32_t, int32_t, int32_t) {}
void CBonus::UpdateCapsules() {}
int32_t CBonus::CatchCapsule(int32_t, int32_t, int32_t, int32_t) { return -1; }
void CBonus::DrawBonuses() {}
void CBonus::PushBonus(int32_t kind) { bonusStack.push_back(kind); }
int32_t CBonus::UseSelectedBonus() { return -1; }
void CBonus::SelectBonus(bool) {}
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
