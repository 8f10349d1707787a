#include "game/TutorialHints.h"

// The hint pop-ups come with their own work: the game asks for them where it
// will show them, and for now none opens.

CTutorialHints::CTutorialHints() = default;
CTutorialHints::~CTutorialHints() = default;

void CTutorialHints::Reset() {}
void CTutorialHints::TriggerHint(int, int, int, int) {}
bool CTutorialHints::ShowHint() { return false; }
