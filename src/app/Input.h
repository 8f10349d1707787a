// Input globals read by every screen, filled once per frame by PumpInput.
#pragma once

#include <SDL.h>
#include <cstdint>
#include <vector>

extern int32_t MouseX;
extern int32_t MouseY;
extern double MouseDX;
extern double MouseDY;
extern bool LeftButton;
extern bool RightButton;
extern bool AppActive;
extern bool MenuPointerShown;
extern SDLMod ModState;
// Set by the screen that reads typed text (the high-score name) for the frames
// it reads it: the keys of its keyboard then type only, so the hot keys that
// share them (Q and X to quit, Return for full screen, the volume keys, F) are
// off. F4 still quits, and so does a window close.
extern bool TypingText;
// Joystick 0, open for the whole run when JoystickPresent.
extern SDL_Joystick* OpenJoystick;

// What the input reaches in the screens above it. The shell, the one place
// that knows every screen, fills these in at start-up; an empty hook does
// nothing.
struct InputHooks {
  void (*pauseGame)() = nullptr;         // focus lost while the game runs
  void (*gameEscape)() = nullptr;        // joystick button 4 in the game
  void (*menuBack)() = nullptr;          // joystick button 4 in the menus
  void (*selectBonus)(bool next) = nullptr;  // wheel, joystick buttons 2 and 3 in the game
};
extern InputHooks InputHookTable;

// The input as the frame a game starts in left it: the pointer, the buttons,
// the stick and the keys held.
struct InputCarried {
  int32_t mouseX = 320;
  int32_t mouseY = 240;
  bool leftButton = false;
  bool rightButton = false;
  bool joystickPresent = false;
  int32_t axes[2] = {0, 0};  // the stick as last reported, which the saver fills in
  std::vector<uint16_t> keysHeld;
};
// Everything but the stick, which only the events' watcher knows.
void SaveCarried(InputCarried& carried);
// Settles the input (SettleInput) and puts it back, stick and keys included.
void RestoreCarried(const InputCarried& carried);

// Creates the two zero-filled key arrays once SDL reports its key count.
void CreateKeyArrays(int numKeys);
void FreeKeyArrays();

// Snapshots the keyboard, drains the events; true when the program must quit.
bool PumpInput();
// Lets go of quick clicks waiting for their release and forgets keys typed
// but not yet shown, so that a game (recorded or replayed) starts from the
// same input whatever the menu left behind.
void SettleInput();
bool IsKeyDown(int key);
bool IsKeyChanged(int key);
// Menu pointer on: drawn cursor, input not grabbed. Off: no cursor, grabbed.
void SetMenuPointer(bool on);
