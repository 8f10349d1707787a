#include "app/Input.h"

#include <vector>

#include "app/Globals.h"
#include "app/Platform.h"
#include "media/Sound.h"
#include "media/Video.h"

int32_t MouseX = 320;
int32_t MouseY = 240;
double MouseDX = 0.0;
double MouseDY = 0.0;
bool LeftButton = false;
bool RightButton = false;
bool AppActive = true;
bool MenuPointerShown = false;
SDLMod ModState = KMOD_NONE;
bool TypingText = false;

SDL_Joystick* OpenJoystick = nullptr;
InputHooks InputHookTable;

namespace {

void SelectBonus(bool next)
{
  if (ScreenState == Game && InputHookTable.selectBonus) InputHookTable.selectBonus(next);
}

std::vector<uint8_t> keySnapshot;
std::vector<uint8_t> keyChanged;
bool pointerMode = false;

constexpr int ModShiftOrLeftAlt = KMOD_LSHIFT | KMOD_RSHIFT | KMOD_LALT;

void LoseFocus()
{
  // Both "no longer visible" and "no input focus" arrive when the window is
  // hidden; pause once.
  if (!AppActive) return;
  if (ScreenState == Game && InputHookTable.pauseGame) InputHookTable.pauseGame();
  PauseMusic();
  AppActive = false;
}

void RegainFocus()
{
  ResumeMusic();
  AppActive = true;
}

// Focus changes as SDL reports them. Seen with sdl12-compat under Xvfb: every
// change comes as its own event, never combined. Hiding the window sends
// visibility lost (0x4), input focus lost (0x2) and mouse focus lost (0x1);
// showing it again sends visibility gained, then mouse focus gained once the
// pointer is inside; giving it the focus sends input focus gained (0x2) alone;
// the pointer leaving or entering sends mouse focus alone. Because "input focus
// and visibility together" never comes, input focus gained resumes on its own,
// as does the pointer entering the window.
void HandleAppState(const SDL_ActiveEvent& active)
{
  bool focusOrVisibility = (active.state & (SDL_APPINPUTFOCUS | SDL_APPACTIVE)) != 0;
  if (!active.gain) {
    if (focusOrVisibility) LoseFocus();
    return;
  }
  if (active.state & (SDL_APPINPUTFOCUS | SDL_APPMOUSEFOCUS)) RegainFocus();
}

void MoveByJoystick()
{
  UpdateJoystick(OpenJoystick);
  for (int axis = 0; axis < 2; ++axis) {
    int v = JoystickAxis(OpenJoystick, axis);
    // A dead zone of +-3200, both ends inside it.
    if (v >= -3200 && v <= 3200) continue;
    int d = static_cast<int>(v * (1.0 / 32768.0) * FrameScale * 4.0);
    if (axis == 0) {
      MouseX += d;
      MouseDX += d;
    } else {
      MouseY += d;
      MouseDY += d;
    }
  }
}

}  // namespace

void CreateKeyArrays(int numKeys)
{
  if (numKeys < 0) numKeys = 0;
  keySnapshot.assign(static_cast<size_t>(numKeys), 0);
  keyChanged.assign(static_cast<size_t>(numKeys), 0);
}

void FreeKeyArrays()
{
  keySnapshot.clear();
  keySnapshot.shrink_to_fit();
  keyChanged.clear();
  keyChanged.shrink_to_fit();
}

bool IsKeyDown(int key)
{
  return key >= 0 && static_cast<size_t>(key) < keySnapshot.size() && keySnapshot[key] == 1;
}

bool IsKeyChanged(int key)
{
  return key >= 0 && static_cast<size_t>(key) < keyChanged.size() && keyChanged[key] != 0;
}

bool PumpInput()
{
  // The snapshot is taken before this frame's events are read: it holds the
  // keyboard as the previous frame's events left it, so a key change shows on
  // the frame after its event.
  ModState = GetModState();
  int numKeys = 0;
  const uint8_t* keys = GetKeyState(&numKeys);
  size_t count = keySnapshot.size();
  if (keys && static_cast<size_t>(numKeys) < count) count = static_cast<size_t>(numKeys);
  for (size_t i = 0; i < count; ++i) {
    keyChanged[i] = keys[i] != keySnapshot[i] ? 1 : 0;
    keySnapshot[i] = keys[i];
  }

  MouseDX = 0.0;
  MouseDY = 0.0;

  bool quitModifier = (ModState & ModShiftOrLeftAlt) != 0;
  SDL_Event event;
  while (PollEvent(&event)) {
    switch (event.type) {
      case SDL_ACTIVEEVENT:
        HandleAppState(event.active);
        break;
      case SDL_KEYDOWN: {
        int key = event.key.keysym.sym;
        if (!quitModifier) break;
        if (key == SDLK_q || key == SDLK_x || key == SDLK_F4) {
          // Shift+Q types a Q into a name; Alt+Q a q.
          if (TypingText && key != SDLK_F4) break;
          if (ScreenState != Intro) return true;
        } else if (key == SDLK_RETURN && !TypingText) {
          Fullscreen = !Fullscreen;
          ResetVideo();
        }
        break;
      }
      case SDL_MOUSEMOTION:
        MouseX = event.motion.x;
        MouseY = event.motion.y;
        MouseDX += event.motion.xrel;
        MouseDY += event.motion.yrel;
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT) LeftButton = true;
        if (event.button.button == SDL_BUTTON_RIGHT) RightButton = true;
        break;
      case SDL_MOUSEBUTTONUP:
        switch (event.button.button) {
          case SDL_BUTTON_LEFT:
            LeftButton = false;
            break;
          case SDL_BUTTON_RIGHT:
            RightButton = false;
            break;
          case SDL_BUTTON_WHEELUP:
            SelectBonus(false);
            break;
          case SDL_BUTTON_WHEELDOWN:
            SelectBonus(true);
            break;
        }
        break;
      case SDL_JOYBUTTONDOWN:
        switch (event.jbutton.button) {
          case 0:
            LeftButton = true;
            break;
          case 1:
            RightButton = true;
            break;
          case 2:
            SelectBonus(false);
            break;
          case 3:
            SelectBonus(true);
            break;
          case 4:
            // Escape in the game may open the menu; a second look at the state
            // then lets the same button step back out of a menu screen.
            if (ScreenState == Game && InputHookTable.gameEscape) InputHookTable.gameEscape();
            if (ScreenState == Menu && InputHookTable.menuBack) InputHookTable.menuBack();
            break;
        }
        break;
      case SDL_JOYBUTTONUP:
        if (event.jbutton.button == 0) LeftButton = false;
        if (event.jbutton.button == 1) RightButton = false;
        break;
      case SDL_QUIT:
        return true;
      default:
        break;
    }
  }

  if (JoystickPresent) MoveByJoystick();

  if (MouseX < 0) MouseX = 0;
  if (MouseX > 640) MouseX = 640;
  if (MouseY < 0) MouseY = 0;
  if (MouseY > 480) MouseY = 480;
  return false;
}

void SetMenuPointer(bool on)
{
  if (on == pointerMode) return;
  if (on) {
    SDL_WM_GrabInput(SDL_GRAB_OFF);
    MenuPointerShown = true;
  } else {
    SDL_WM_GrabInput(SDL_GRAB_ON);
    MenuPointerShown = false;
  }
  pointerMode = on;
}
