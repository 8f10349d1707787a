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

extern int lastHoverIcon;

// Menu brick animation, separate from the running game's.
extern int menuBrickPhase;
extern bool menuBrickForward;
extern uint32_t menuBrickLastStep;

bool MenuButton(int x, int y, int icon);
void DrawBrickIcon(int x, int y, int kind);
// The source rectangle DrawBrickIcon uses for a kind (after the animation step); false for kind 0.
bool BrickIconRect(int kind, SDL_Rect& rect);
