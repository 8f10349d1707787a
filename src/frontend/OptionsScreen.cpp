// The options screen: the two volumes take effect at once; full screen,
// colour depth and OpenGL are edited as pending values and only take effect
// when applied, because applying rebuilds the whole video mode.
#include <cstdio>

#include "app/Globals.h"
#include "app/Input.h"
#include "app/Script.h"
#include "frontend/MainMenu.h"
#include "frontend/MenuWidgets.h"
#include "frontend/SettingsPage.h"
#include "media/MyString.h"
#include "media/Sound.h"
#include "media/Video.h"

namespace {

using namespace SettingsPage;

enum OptionRow : int { MusicRow, SoundRow, FullscreenRow, DepthRow, OpenGlRow, OptionRowCount };

constexpr int ComfortsButtonX = 480;

const char* const RowLabels[OptionRowCount] = {
    "Music volume",
    "Sound effects volume",
    "Full-screen mode",
    "Color depth (bits per pixel)",
    "Use OpenGL rendering",
};

const char* YesNoText(bool on) { return on ? "YES" : "NO"; }

// Any index, even a damaged one, lands on one of the five depths.
int WrapDepthIndex(int index) { return ((index % VideoDepthCount) + VideoDepthCount) % VideoDepthCount; }

bool VideoSettingsChanged(const CMainMenu& menu)
{
  return menu.pendingFullscreen != Fullscreen || menu.pendingDepthIndex != DepthIndex ||
         menu.pendingOpenGL != UseOpenGL;
}

}  // namespace

void CMainMenu::OptionsFrame()
{
  const bool changed = VideoSettingsChanged(*this);

  // Where OpenGL renders in software it is not offered: the game would only
  // run slower on it (it uses its own software path anyway).
  const bool openGlOffered = !OpenGlUnavailable();
  int hoveredRow = -1;
  bool hoveredRight = false;
  for (int row = 0; row < OptionRowCount; ++row) {
    if (row == OpenGlRow && !openGlOffered) continue;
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

  // The comforts page (sensitivity, window scale, mute) beside the buttons.
  const bool overComforts = MenuButton(ComfortsButtonX, ButtonRowY, RightArrowIcon);
  bool overApply = false;
  bool overBack = false;
  bool overConfirm = false;
  if (changed) {
    overApply = MenuButton(196, ButtonRowY, ConfirmIcon);
    overBack = MenuButton(320, ButtonRowY, BackIcon);
  } else {
    overConfirm = MenuButton(258, ButtonRowY, ConfirmIcon);
  }

  if (LeftButton) {
    LeftButton = false;
    if (overComforts) {
      // Pending video choices wait, as they are, for the return.
      screen = ComfortsScreen;
    } else if (overApply) {
      Fullscreen = pendingFullscreen;
      DepthIndex = pendingDepthIndex;
      UseOpenGL = pendingOpenGL;
      ResetVideo();
      // A depth the display refuses falls through to the next one that works;
      // the screen shows what was really obtained, so Apply does not stay
      // offered for a mode that cannot be had.
      pendingFullscreen = Fullscreen;
      pendingDepthIndex = DepthIndex;
      pendingOpenGL = UseOpenGL;
    } else if (overBack || overConfirm) {
      // Unapplied video choices are dropped; the next opening copies the settings again.
      screen = TopMenu;
      if (returnToGame) ScreenState = Game;
    }

    const int step = hoveredRight ? 1 : -1;
    switch (hoveredRow) {
      // The setters keep the volume within 0..10 and store what they applied.
      case MusicRow: SetMusicVolume(MusicVolume + step); break;
      case SoundRow: SetSoundVolume(SoundVolume + step); break;
      case FullscreenRow: pendingFullscreen = !pendingFullscreen; break;
      // The list runs from the deepest colour down, so the left arrow goes to
      // the next, lower depth and the right arrow back up.
      case DepthRow: pendingDepthIndex = WrapDepthIndex(pendingDepthIndex - step); break;
      case OpenGlRow: pendingOpenGL = !pendingOpenGL; break;
      default: break;
    }
  }

  for (int row = 0; row < OptionRowCount; ++row) Centred(FontSmall, 85 + RowStep * row, RowLabels[row]);
  if (changed) Centred(FontSmall2, 340, "Apply settings");
  const char* const comfortsLabel = "More";
  FontSmall2.DrawText(ComfortsButtonX + 38 - FontSmall2.LineWidth(comfortsLabel) / 2, 340, comfortsLabel, AlignLeft);

  char percent[16];
  std::snprintf(percent, sizeof percent, "%d%%", static_cast<int>(MusicVolume) * 10);
  Centred(FontBig, 102, percent);
  std::snprintf(percent, sizeof percent, "%d%%", static_cast<int>(SoundVolume) * 10);
  Centred(FontBig, 152, percent);
  Centred(FontBig, 202, YesNoText(pendingFullscreen));
  FontBig.DrawNumber(VideoDepths[WrapDepthIndex(pendingDepthIndex)], 0, 252, AlignCentre);
  Centred(FontBig, 302, openGlOffered ? YesNoText(pendingOpenGL) : "NOT AVAILABLE HERE");

  // The volume keys themselves are handled by the main loop on every screen.
  Centred(FontSmall, 428,
          "<Shift> + <+> or <Shift> + <-> - increase/decrease music volume.\n"
          "<+> or <->  - increase/decrease effects volume");
  // Escape goes back where the screen was opened from.
  if (returnToGame)
    Centred(FontSmall, 460, "<Esc> return to the game.");
  else
    Centred(FontSmall, 460, "<Esc> return to main menu.");
}

void OptionsDumpLines(std::string& out)
{
  DumpLine(out, "OptionsPendingFullscreen", static_cast<long long>(MainMenu.pendingFullscreen));
  DumpLine(out, "OptionsPendingDepthIndex", static_cast<long long>(MainMenu.pendingDepthIndex));
  DumpLine(out, "OptionsPendingOpenGL", static_cast<long long>(MainMenu.pendingOpenGL));
  DumpLine(out, "OptionsChanged", static_cast<long long>(VideoSettingsChanged(MainMenu)));
  DumpLine(out, "ScreenBitsPerPixel",
           static_cast<long long>(ScreenSurface ? ScreenSurface->format->BitsPerPixel : 0));
  DumpLine(out, "HelpPage", static_cast<long long>(helpPage));
}
