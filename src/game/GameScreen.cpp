// The level's background picture with its small animations, and the HUD over it.
#include <cstdio>

#include "app/Platform.h"
#include "app/Timer.h"
#include "game/BrixarGame.h"
#include "game/HudLayout.h"
#include "media/MyString.h"
#include "media/Video.h"
#include "objects/Ball.h"
#include "objects/Bonus.h"

std::string ReplayMarkText;

namespace {

// The level's picture lives outside the shared image slots: it changes with
// the level, not with the video mode.
SurfacePtr backgroundImage;

// The background animations: a strip scrolling by one pixel per step and a
// light bouncing between 0 and 33.
uint32_t lastBackgroundStep = 0;
int stripOffset = 0;  // 0..219
int bounceOffset = 0;  // 0..33
int bounceStep = 1;

// The HUD's power-up icons and the cannon level's ball icons turn together.
uint32_t lastHudStep = 0;
int iconFrame = 0;      // 0..14
int ballIconFrame = 0;  // 0..9

constexpr int IconSize = 36;
constexpr int FirstIconX = 598;
constexpr int IconY = 10;
constexpr int IconNumberY = 31;

void DrawAnimation(int sx, int sy, int w, int h, int x, int y)
{
  SDL_Rect src;
  MakeRect(src, sx, sy, w, h);
  DrawSprite(x, y, Images[ImgGameBgAnims].get(), &src);
}

}  // namespace

void CBrixarGame::LoadBackground()
{
  if (level == backgroundLevel) return;
  backgroundLevel = level;
  // Five pictures take turns on the normal levels; every bonus level has the sixth.
  int picture = 5;
  if (levelKind == NormalLevel) {
    picture = level % 5;
    if (picture < 0) picture += 5;
  }
  char name[32];
  snprintf(name, sizeof(name), "gamebg%d.jpg", picture);
  backgroundImage.reset();
  backgroundImage = LoadImage(name);
}

void CBrixarGame::ReleaseBackground()
{
  backgroundLevel = -1;
  backgroundImage.reset();
}

// backgroundLevel while the editor's picture is loaded (no level has it, so
// the next game loads its own).
constexpr int EditorBackgroundLevel = -2;

void CBrixarGame::DrawEditorBackground()
{
  if (backgroundLevel != EditorBackgroundLevel) {
    backgroundLevel = EditorBackgroundLevel;
    backgroundImage.reset();
    backgroundImage = LoadImage("editorbg.jpg");
  }
  DrawSprite(0, 0, backgroundImage.get(), nullptr);
  DrawFrameAnimations();
}

void CBrixarGame::DrawBackground()
{
  LoadBackground();
  DrawSprite(0, 0, backgroundImage.get(), nullptr);
  DrawFrameAnimations();
}

void CBrixarGame::DrawFrameAnimations()
{
  if (TimerFires(lastBackgroundStep, 30)) {
    stripOffset = (stripOffset + 1) % 220;
    bounceOffset += bounceStep;
    if (bounceOffset <= 0 || bounceOffset >= 33) bounceStep = -bounceStep;
  }
  const int f = stripOffset;
  DrawAnimation(f, 0, 10, 14, 5, 128);
  DrawAnimation(f, 0, 10, 14, 5, 408);
  DrawAnimation(3 * f, 14, 15, 9, 81, 56);
  DrawAnimation(3 * f, 14, 15, 10, BottomReadoutX, BottomReadoutY);
  DrawAnimation(337, 0, 23, 14, 380 + bounceOffset, 73);
}

void CBrixarGame::DrawLeftCount()
{
  // Labels in the plain small font, figures in the bright one, the line
  // centred in the window.
  struct Part {
    CMyString* font;
    char text[16];
  };
  Part parts[4];
  int count = 0;
  auto add = [&parts, &count](const char* label, int value) {
    parts[count].font = &FontSmall;
    snprintf(parts[count].text, sizeof parts[count].text, "%s", label);
    parts[count + 1].font = &FontSmall2;
    snprintf(parts[count + 1].text, sizeof parts[count + 1].text, "%d", value < 0 ? 0 : value);
    count += 2;
  };
  if (levelKind == CannonLevel) {
    add("CANNONS", bricksLeft);
    add("BALLS", CannonLevelBallLimit - ballsLost);
  } else if (levelKind == WreckageLevel) {
    add("SECONDS LEFT", levelTimer);
  } else if (bricksLeft >= 0) {  // below zero before the field's first pass
    add("BRICKS LEFT", bricksLeft);
  }
  if (count == 0) return;
  const int gap = FontSmall.GlyphWidth(FontSmall.glyphIndex[static_cast<unsigned char>(' ')]);
  int width = -gap;
  for (int i = 0; i < count; ++i) width += parts[i].font->LineWidth(parts[i].text) + gap;
  int x = LeftCountWindow.x + (LeftCountWindow.w - width) / 2;
  for (int i = 0; i < count; ++i) {
    parts[i].font->SetTextBox(0, 0, 640, 480);
    parts[i].font->DrawText(x, LeftCountTextY, parts[i].text, AlignLeft);
    x += parts[i].font->LineWidth(parts[i].text) + gap;
  }
}

void CBrixarGame::DrawHud()
{
  FontBig.SetTextBox(97, 0, 56, 480);
  FontBig.DrawNumber(level + 1, 0, 19, AlignCentre);
  FontBig.SetTextBox(174, 0, 141, 480);
  FontBig.DrawNumber(score, 0, 19, AlignCentre);
  // Right after the last life is lost the count is below zero for a moment.
  FontBig.SetTextBox(338, 0, 56, 480);
  FontBig.DrawNumber(lives < 0 ? 0 : lives, 0, 19, AlignCentre);
  FontBig.SetTextBox(0, 0, 640, 480);

  if (TimerFires(lastHudStep, 60)) {
    iconFrame = (iconFrame + 1) % 15;
    ballIconFrame = (ballIconFrame + 1) % 10;
  }

  // The running power-ups, right to left, each with what it has left below.
  struct Running {
    bool active;
    int kind;
    int count;
  };
  const int ballMode = Balls.GetBallMode();
  const Running running[] = {
      {forceField, ForceFieldBonus, forceFieldSeconds},
      {slowDown, SlowDownBonus, slowDownSeconds},
      {paddleMode == PlasmaGun, PlasmaBonus, shotsLeft},
      {paddleMode == MissileLauncher, MissileBonus, shotsLeft},
      {paddleMode == LaserGun, LaserBonus, shotsLeft},
      {ballMode == Fire, FireballBonus, Balls.GetModeSeconds()},
      {ballMode == Shadow, ShadowBallBonus, Balls.GetModeSeconds()},
  };
  int x = FirstIconX;
  SDL_Rect src;
  for (const Running& r : running) {
    if (!r.active) continue;
    MakeRect(src, IconSize * iconFrame, IconSize * r.kind, IconSize, IconSize);
    DrawSprite(x, IconY, Images[ImgBonuses].get(), &src);
    FontSmall.DrawNumber(r.count, x, IconNumberY, AlignLeft);
    x -= IconSize;
  }

  if (levelKind == CannonLevel) {
    // The lost-ball gauge fills from the right.
    for (int i = 0; i < 5; ++i) {
      MakeRect(src, 0, 0, 22, 22);
      DrawSprite(610 - 24 * i, 17, Images[ImgTransp].get(), &src);
      if (i < ballsLost) {
        MakeRect(src, 20 * ballIconFrame, 140, 20, 20);
        DrawSprite(611 - 24 * i, 18, Images[ImgBalls].get(), &src);
      }
    }
  } else if (levelKind == WreckageLevel) {
    char text[16];
    snprintf(text, sizeof(text), "%d:%02d", levelTimer / 60, levelTimer % 60);
    FontSmall.DrawText(5, 10, text, AlignRight);
  }

  DrawLeftCount();

  // A game being watched again says so, and whose it is, below the field
  // where nothing moves.
  if (!ReplayMarkText.empty()) FontSmall2.DrawText(12, 455, ReplayMarkText.c_str(), AlignLeft);
}
