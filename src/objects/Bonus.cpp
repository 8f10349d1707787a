#include "objects/Bonus.h"

// Capsules and the bonus stack come with the game; the stack selection is all
// the input code needs for now.

CBonus::CBonus() = default;
CBonus::~CBonus() = default;

void CBonus::SelectBonus(int direction) { selected += direction; }
