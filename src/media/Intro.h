// The intro screen shown once at start-up.
#pragma once

// One frame of the intro; true on the frame it ends.
bool RunIntro();
