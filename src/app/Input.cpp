#include "app/Input.h"

#include <algorithm>
#include <deque>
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

// A quick click or tap: the button went down and up among one frame's events.
// The press still counts for that frame; the release waits for the next one.
bool leftReleaseWaits = false;
bool rightReleaseWaits = false;

// Key presses reach the snapshot one a frame, in the order they came: a key
// goes down in the frame after its press, or later while earlier presses are
// still being shown. A press released before its turn (typed faster than one
// a frame) still shows down for one frame, with the modifiers held when it
// went down. Modifier keys are not queued: they act at once.
struct KeyPress {
  int key;
  int mods;
  bool released;
};
std::deque<KeyPress> keyPresses;
bool releasedPressShown = false;  // the front press, already let go, is in this frame's snapshot
// 1 while a press of the key waits in the queue: the keyboard's own state of
// it is not shown until then.
std::vector<uint8_t> pressWaits;

bool IsModifierKey(int key) { return key >= SDLK_RSHIFT && key <= SDLK_COMPOSE; }

int ModifierBit(int key)
{
  switch (key) {
    case SDLK_LSHIFT: return KMOD_LSHIFT;
    case SDLK_RSHIFT: return KMOD_RSHIFT;
    case SDLK_LCTRL: return KMOD_LCTRL;
    case SDLK_RCTRL: return KMOD_RCTRL;
    case SDLK_LALT: return KMOD_LALT;
    case SDLK_RALT: return KMOD_RALT;
    case SDLK_LMETA: return KMOD_LMETA;
    case SDLK_RMETA: return KMOD_RMETA;
  }
  return 0;
}

// Far more than anyone types ahead of the frames; beyond it presses show at
// once, as the keyboard's state has them.
constexpr size_t MaxQueuedPresses = 64;

void PopPress()
{
  const int key = keyPresses.front().key;
  keyPresses.pop_front();
  for (const KeyPress& p : keyPresses)
    if (p.key == key) return;
  pressWaits[key] = 0;
}

// The press this frame shows, if any. A released press shown last frame is
// let go now, and a key pressed again reads released for a frame between. A
// press still held leaves the queue as it is shown: from then on the
// keyboard's own state of the key shows.
const KeyPress* NextPress(KeyPress& shown)
{
  if (releasedPressShown) {
    PopPress();
    releasedPressShown = false;
  }
  // A key that still reads down from the last frame reads released first.
  if (keyPresses.empty() || keySnapshot[keyPresses.front().key]) return nullptr;
  shown = keyPresses.front();
  if (shown.released)
    releasedPressShown = true;
  else
    PopPress();
  return &shown;
}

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

std::vector<uint8_t> downNow;  // the keyboard as this frame's events so far leave it

void PressButton(bool& latch, bool& wentDown, bool& releaseWaits)
{
  latch = true;
  wentDown = true;
  releaseWaits = false;
}

// A release lets go at once, unless the press came in this same frame: then
// the press counts for this frame and the release waits for the next.
void ReleaseButton(bool& latch, bool wentDown, bool& releaseWaits)
{
  if (wentDown)
    releaseWaits = true;
  else
    latch = false;
}

}  // namespace

void SettleInput()
{
  if (leftReleaseWaits) LeftButton = false;
  if (rightReleaseWaits) RightButton = false;
  leftReleaseWaits = rightReleaseWaits = false;
  keyPresses.clear();
  releasedPressShown = false;
  std::fill(pressWaits.begin(), pressWaits.end(), 0);
}

void CreateKeyArrays(int numKeys)
{
  if (numKeys < 0) numKeys = 0;
  keySnapshot.assign(static_cast<size_t>(numKeys), 0);
  keyChanged.assign(static_cast<size_t>(numKeys), 0);
  pressWaits.assign(static_cast<size_t>(numKeys), 0);
  downNow.assign(static_cast<size_t>(numKeys), 0);
}

void FreeKeyArrays()
{
  keySnapshot.clear();
  keySnapshot.shrink_to_fit();
  keyChanged.clear();
  keyChanged.shrink_to_fit();
  SettleInput();
  pressWaits.clear();
  pressWaits.shrink_to_fit();
  downNow.clear();
  downNow.shrink_to_fit();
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
  if (!keys) count = 0;
  if (keys && static_cast<size_t>(numKeys) < count) count = static_cast<size_t>(numKeys);
  KeyPress shownPress{};
  const KeyPress* shown = NextPress(shownPress);
  for (size_t i = 0; i < count; ++i) {
    downNow[i] = keys[i];
    uint8_t down = keys[i] && !pressWaits[i];
    if (shown && static_cast<size_t>(shown->key) == i) down = 1;
    keyChanged[i] = down != keySnapshot[i] ? 1 : 0;
    keySnapshot[i] = down;
  }
  if (shown) ModState = static_cast<SDLMod>(ModState | shown->mods);

  // Last frame's quick clicks are let go now.
  if (leftReleaseWaits) LeftButton = false;
  if (rightReleaseWaits) RightButton = false;
  leftReleaseWaits = rightReleaseWaits = false;
  bool leftWentDown = false;
  bool rightWentDown = false;

  MouseDX = 0.0;
  MouseDY = 0.0;

  bool quitModifier = (ModState & ModShiftOrLeftAlt) != 0;
  // The modifiers as the events so far leave them.
  int heldMods = GetModState();
  SDL_Event event;
  while (PollEvent(&event)) {
    switch (event.type) {
      case SDL_ACTIVEEVENT:
        HandleAppState(event.active);
        break;
      case SDL_KEYDOWN: {
        int key = event.key.keysym.sym;
        heldMods |= ModifierBit(key);
        // A key already down (a repeat) is no new press.
        if (key > 0 && static_cast<size_t>(key) < downNow.size() && !downNow[key]) {
          downNow[key] = 1;
          if (!IsModifierKey(key) && keyPresses.size() < MaxQueuedPresses) {
            keyPresses.push_back({key, heldMods, false});
            pressWaits[key] = 1;
          }
        }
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
      case SDL_KEYUP: {
        const int key = event.key.keysym.sym;
        heldMods &= ~ModifierBit(key);
        if (key <= 0 || static_cast<size_t>(key) >= downNow.size()) break;
        downNow[key] = 0;
        // A press not shown yet stays queued, now as a released one.
        for (auto p = keyPresses.rbegin(); p != keyPresses.rend(); ++p)
          if (p->key == key) {
            p->released = true;
            break;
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
        if (event.button.button == SDL_BUTTON_LEFT) PressButton(LeftButton, leftWentDown, leftReleaseWaits);
        if (event.button.button == SDL_BUTTON_RIGHT) PressButton(RightButton, rightWentDown, rightReleaseWaits);
        break;
      case SDL_MOUSEBUTTONUP:
        switch (event.button.button) {
          case SDL_BUTTON_LEFT:
            ReleaseButton(LeftButton, leftWentDown, leftReleaseWaits);
            break;
          case SDL_BUTTON_RIGHT:
            ReleaseButton(RightButton, rightWentDown, rightReleaseWaits);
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
            PressButton(LeftButton, leftWentDown, leftReleaseWaits);
            break;
          case 1:
            PressButton(RightButton, rightWentDown, rightReleaseWaits);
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
        if (event.jbutton.button == 0) ReleaseButton(LeftButton, leftWentDown, leftReleaseWaits);
        if (event.jbutton.button == 1) ReleaseButton(RightButton, rightWentDown, rightReleaseWaits);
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

void SaveCarried(InputCarried& carried)
{
  carried.mouseX = MouseX;
  carried.mouseY = MouseY;
  carried.leftButton = LeftButton;
  carried.rightButton = RightButton;
  carried.joystickPresent = JoystickPresent;
  carried.keysHeld.clear();
  int count = 0;
  const uint8_t* keys = GetKeyState(&count);
  for (int key = 1; keys && key < count && key < SDLK_LAST; ++key)
    if (keys[key]) carried.keysHeld.push_back(static_cast<uint16_t>(key));
}

void RestoreCarried(const InputCarried& carried)
{
  SettleInput();
  MouseX = carried.mouseX;
  MouseY = carried.mouseY;
  LeftButton = carried.leftButton;
  RightButton = carried.rightButton;
  JoystickPresent = carried.joystickPresent;
  for (int axis = 0; axis < 2; ++axis) SetKeptAxis(axis, carried.axes[axis]);
  for (int key = 1; key < SDLK_LAST; ++key) SetKeptKey(key, false);
  for (uint16_t key : carried.keysHeld) SetKeptKey(key, true);
}
