// The comforts page, reached from the options screen: mouse sensitivity,
// window scale and mute, each taking effect at once and saved in the
// comforts file as soon as it changes; below them, the keys and the game
// pad's buttons.
#include <cstdio>

#include "app/Comforts.h"
#include "app/Globals.h"
#include "app/Input.h"
#include "frontend/MainMenu.h"
#include "frontend/MenuWidgets.h"
#include "frontend/SettingsPage.h"
#include "media/MyString.h"
#include "media/Sound.h"
#include "media/Video.h"

namespace {

using namespace SettingsPage;

enum ComfortRow : int { SensitivityRow, WindowScaleRow, MuteRow, ComfortRowCount };

const char* const RowLabels[ComfortRowCount] = {
    "Mouse sensitivity (the paddle only)",
    "Window scale",
    "Mute sound and music",
};

// The scale the window has: the chosen one, or the largest when none is
// chosen or the desktop no longer holds the chosen one.
int ShownScale(int largest)
{
  if (WindowScaleChoice <= 0 || WindowScaleChoice > largest) return largest;
  return WindowScaleChoice;
}

void StepWindowScale(int direction)
{
  const int largest = LargestWindowScale();
  int scale = ShownScale(largest) + direction;
  if (scale < 1) scale = 1;
  if (scale > largest) scale = largest;
  // The largest is kept as "the largest", so a bigger desktop later gets
  // its own largest.
  const int32_t choice = scale == largest ? 0 : scale;
  if (choice == WindowScaleChoice) return;
  WindowScaleChoice = choice;
  if (!Fullscreen) ResetVideo();
}

}  // namespace

void CMainMenu::ComfortsFrame()
{
  int hoveredRow = -1;
  bool hoveredRight = false;
  for (int row = 0; row < ComfortRowCount; ++row) {
    const int y = FirstRowY + RowStep * row;
    if (MenuButton(LeftArrowX, y, LeftArrowIcon)) {
      hoveredRow = row;
      hoveredRight = false;
    }
    if (MenuButton(RightArrowX, y, RightArrowIcon)) {
      hoveredRow = row;
      hoveredRight = true;
    }
  }
  const bool overConfirm = MenuButton(258, ButtonRowY, ConfirmIcon);

  if (LeftButton) {
    LeftButton = false;
    const int step = hoveredRight ? 1 : -1;
    const Comforts before = CurrentComforts();
    switch (hoveredRow) {
      case SensitivityRow: MouseSensitivity = StepSensitivity(MouseSensitivity, step); break;
      case WindowScaleRow: StepWindowScale(step); break;
      case MuteRow:
        SoundMuted = !SoundMuted;
        SetSoundVolume(SoundVolume);
        SetMusicVolume(MusicVolume);
        break;
      default: break;
    }
    const Comforts after = CurrentComforts();
    if (after.mouseSensitivity != before.mouseSensitivity || after.windowScale != before.windowScale ||
        after.muted != before.muted)
      SaveComforts();
    if (overConfirm) screen = OptionsScreen;
  }

  for (int row = 0; row < ComfortRowCount; ++row) Centred(FontSmall, 85 + RowStep * row, RowLabels[row]);

  char text[32];
  std::snprintf(text, sizeof text, "%d.%02dX", static_cast<int>(MouseSensitivity) / 100,
                static_cast<int>(MouseSensitivity) % 100);
  Centred(FontBig, 102, text);
  if (Fullscreen) {
    Centred(FontBig, 152, "FULL SCREEN");
  } else {
    std::snprintf(text, sizeof text, "%dX", ShownScale(LargestWindowScale()));
    Centred(FontBig, 152, text);
  }
  Centred(FontBig, 202, SoundMuted ? "YES" : "NO");

  Centred(FontSmall, 252,
          "In the game <Up> and <Down> move the paddle, <Space> launches and fires,\n"
          "<Tab> selects and <Enter> spends a collected power-up; <M> turns the sound off and on.\n"
          "A game pad's stick moves the paddle; button 0 launches and fires,\n"
          "button 1 spends, buttons 2 and 3 select, button 4 is <Esc>.");
  if (returnToGame) Centred(FontSmall2, 325, "A new sensitivity takes effect with the next game.");

  if (returnToGame)
    Centred(FontSmall, 460, "<Esc> return to the options, then to the game.");
  else
    Centred(FontSmall, 460, "<Esc> return to the options.");
}
