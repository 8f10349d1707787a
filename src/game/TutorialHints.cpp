#include "game/TutorialHints.h"

// The hint pop-ups come with the game; the table has nothing to reset yet.

CTutorialHints::CTutorialHints() = default;
CTutorialHints::~CTutorialHints() = default;

void CTutorialHints::Reset() {}
