// Where the windows of the game's frame sit. The background pictures are
// drawn around these rectangles by the asset generator, and the game draws
// into them, so both read the numbers from here.
#pragma once

struct HudRect {
  int x, y, w, h;
};

// The messages: a window in the band above the field, right of the light
// track; its text (two lines of the tutorial font at most) stays inside the
// rim.
constexpr HudRect MessageWindow = {466, 53, 161, 32};
constexpr HudRect MessageText = {469, 55, 155, 28};

// The power-up stack in the bottom band: three slots, the middle one raised
// and holding the selection.
constexpr HudRect StackFrame = {526, 445, 84, 33};
constexpr int StackIconSize = 24;
constexpr int StackSlotX[3] = {530, 556, 582};
constexpr int StackMiddleY = 448;
constexpr int StackSideY = 452;

// What is left to destroy (the bricks; the cannons and the balls; the
// wreckage level's seconds) in a window of the top band's lower strip,
// right of the grille; one line of the small fonts, centred.
constexpr HudRect LeftCountWindow = {200, 57, 140, 20};
constexpr int LeftCountTextY = 60;

// The bottom band's small readout has a window of its own left of the stack.
constexpr HudRect BottomReadoutWindow = {458, 456, 19, 14};
constexpr int BottomReadoutX = 460;
constexpr int BottomReadoutY = 458;

// The level editor's HUD: the level being edited, the number of levels, and
// the brick the left button paints, in a well of its own clear of the emblem.
constexpr HudRect EditorLevelBox = {97, 17, 56, 28};
constexpr HudRect EditorCountBox = {338, 17, 56, 28};
constexpr HudRect EditorBrickWell = {244, 8, 30, 40};
constexpr int EditorBrickX = 249;
constexpr int EditorBrickY = 13;

// The menu screens' backdrop: the darkened panel inside the metal frame,
// where their texts belong.
constexpr HudRect MenuPanel = {24, 24, 592, 432};
