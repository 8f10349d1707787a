// Immediate-mode widgets of the front end: icon buttons and brick icons.
#pragma once

#include <SDL.h>
#include <cstdint>

struct MenuIcon {
  int sourceX;
  int sourceY;
  int width;  // 0 for the unused icons 5 and 12
};

constexpr int MenuIconCount = 15;
extern const MenuIcon MenuIcons[MenuIconCount];

// Every face is 29 pixels tall; the highlighted face sits this far to the right.
constexpr int MenuIconHeight = 29;
constexpr int MenuIconHoverOffset = 248;
// The hot area is shorter than the face: the lower edge of a face is not clickable.
constexpr int MenuButtonHotHeight = 24;

extern int lastHoverIcon;

// Plays the hover sound of the buttons; PlaySound unless a test listens in.
extern int (*MenuButtonSound)(int id, int loops);

// Menu brick animation, separate from the running game's.
extern int menuBrickPhase;
extern bool menuBrickForward;
extern uint32_t menuBrickLastStep;

bool MenuButton(int x, int y, int icon);
// A button that cannot be chosen now: its plain face, dimmed; it neither
// lights up nor chimes under the pointer.
void UnavailableButton(int x, int y, int icon);
void DrawBrickIcon(int x, int y, int kind);
// The source rectangle DrawBrickIcon uses for a kind (after the animation step); false for kind 0.
bool BrickIconRect(int kind, SDL_Rect& rect);
// Moves the menu brick animation on when more than 100 ms passed since its last step.
void StepMenuBrickAnimation(uint32_t now);
