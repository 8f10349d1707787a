#include "frontend/MenuWidgets.h"

#include <algorithm>

#include "app/Input.h"
#include "app/Platform.h"
#include "app/Timer.h"
#include "media/Sound.h"
#include "media/Video.h"

// Faces in mainmenuicons.png: source x, source y and width of the normal face.
const MenuIcon MenuIcons[MenuIconCount] = {
    {0, 0, 248},    // new game dialog
    {0, 29, 248},   // high scores
    {0, 58, 248},   // options
    {0, 87, 248},   // help
    {0, 116, 248},  // quit
    {0, 145, 0},    // unused
    {0, 174, 124},  // small confirm
    {124, 174, 124},  // small back / cancel
    {0, 203, 77},   // left arrow
    {124, 203, 77},  // right arrow
    {0, 232, 248},  // new game
    {0, 261, 248},  // continue saved game
    {0, 290, 0},    // unused
    {0, 319, 248},  // level editor
    {0, 348, 248},  // play custom levels
};

int lastHoverIcon = -1;

int (*MenuButtonSound)(int id, int loops) = PlaySound;

int menuBrickPhase = 0;
bool menuBrickForward = true;
uint32_t menuBrickLastStep = 0;

namespace {

constexpr int BrickWidth = 20;
constexpr int BrickHeight = 30;
constexpr uint32_t MenuBrickStepMs = 100;

}  // namespace

bool MenuButton(int x, int y, int icon)
{
  if (icon < 0 || icon >= MenuIconCount) return false;
  const MenuIcon& face = MenuIcons[icon];

  // Strict on every side: a pointer on the very edge is outside.
  bool hovered = x < MouseX && MouseX < x + face.width && y < MouseY && MouseY < y + MenuButtonHotHeight;
  if (hovered) {
    // Leaving a button keeps lastHoverIcon, so only a different icon chimes.
    if (icon != lastHoverIcon && MenuButtonSound) MenuButtonSound(SndOver, 0);
    lastHoverIcon = icon;
  }

  if (face.width > 0 && Images[ImgMainMenuIcons]) {
    SDL_Rect source;
    MakeRect(source, face.sourceX + (hovered ? MenuIconHoverOffset : 0), face.sourceY, face.width, MenuIconHeight);
    DrawSprite(x, y, Images[ImgMainMenuIcons].get(), &source);
  }
  return hovered;
}

void UnavailableButton(int x, int y, int icon)
{
  if (icon < 0 || icon >= MenuIconCount) return;
  const MenuIcon& face = MenuIcons[icon];
  if (face.width <= 0 || !Images[ImgMainMenuIcons]) return;
  SDL_Rect source;
  MakeRect(source, face.sourceX, face.sourceY, face.width, MenuIconHeight);
  DrawSprite(x, y, Images[ImgMainMenuIcons].get(), &source);
  // Dimmed as a dialog's backdrop is, in strips as wide as the shading tile.
  SDL_Surface* shade = Images[ImgTransp].get();
  if (!shade || shade->w <= 0) return;
  for (int left = 0; left < face.width; left += shade->w) {
    SDL_Rect strip;
    MakeRect(strip, 0, 0, std::min(shade->w, face.width - left), std::min(shade->h, MenuIconHeight));
    DrawSprite(x + left, y, shade, &strip);
  }
}

void StepMenuBrickAnimation(uint32_t now)
{
  if (!TimerFires(menuBrickLastStep, MenuBrickStepMs, now)) return;
  menuBrickPhase = (menuBrickPhase + 1) % 5;
  if (menuBrickPhase == 0) menuBrickForward = !menuBrickForward;
}

bool BrickIconRect(int kind, SDL_Rect& rect)
{
  if (kind < 1 || kind > 90) return false;
  int column = (kind - 1) % 10;
  int row = (kind - 1) / 10;
  if (kind >= 51) {
    row += 4;
  } else if (kind >= 41) {
    // The animated row runs forwards and then backwards; kind 50 only ever runs forwards.
    row = (menuBrickForward || kind == 50) ? 4 + menuBrickPhase : 8 - menuBrickPhase;
  }
  MakeRect(rect, BrickWidth * column, BrickHeight * row, BrickWidth, BrickHeight);
  return true;
}

void DrawBrickIcon(int x, int y, int kind)
{
  StepMenuBrickAnimation(GetTicks());
  SDL_Rect source;
  if (!BrickIconRect(kind, source)) return;
  if (Images[ImgBricks]) DrawSprite(x, y, Images[ImgBricks].get(), &source);
}
