// PumpInput driven through the scripted platform: events are queued exactly
// as a scripted run queues them, and the kept keyboard state follows them.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/Globals.h"
#include "app/Input.h"
#include "app/Platform.h"

namespace {

class InputTest : public ::testing::Test {
protected:
  static void SetUpTestSuite()
  {
    // The dummy drivers must be chosen before SDL_Init, which reads these variables. They let the
    // suite run without a display or sound device, and the final 1 overrides whatever the
    // environment already holds.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    StartScriptedPlatform();
    int numKeys = 0;
    // Only the key count is wanted here; it sizes the key arrays to match SDL's own table.
    GetKeyState(&numKeys);
    CreateKeyArrays(numKeys);
  }

  static void TearDownTestSuite()
  {
    FreeKeyArrays();
    SDL_Quit();
  }

  void SetUp() override
  {
    // A clean keyboard and pointer for every test.
    for (int key = 1; key < SDLK_LAST; ++key) SetKeptKey(key, false);
    SettleInput();
    Frame();
    Frame();
    ScreenState = Menu;
    LeftButton = RightButton = false;
    AppActive = true;
  }

  // One frame: drop anything left over, queue the events, pump.
  static bool Frame(std::initializer_list<SDL_Event> events = {})
  {
    DropLiveEvents();
    for (const SDL_Event& e : events) PushScriptedEvent(e);
    // The result is true when the frame asked the game to quit.
    return PumpInput();
  }

  // SDL_Event is a union, so it is cleared first and no field left unset carries stack garbage
  // into the pump.
  static SDL_Event Key(int key, bool down)
  {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.key.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = static_cast<SDLKey>(key);
    return e;
  }

  static SDL_Event Button(int button, bool down)
  {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.button.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = static_cast<uint8_t>(button);
    return e;
  }

  static SDL_Event JoyButton(int button, bool down)
  {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.jbutton.type = down ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
    e.jbutton.button = static_cast<uint8_t>(button);
    return e;
  }

  // The state is a bit mask, so one event can report several kinds of focus together; gain is 1
  // for gained and 0 for lost.
  static SDL_Event Active(int gain, int state)
  {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.active.type = SDL_ACTIVEEVENT;
    e.active.gain = static_cast<uint8_t>(gain);
    e.active.state = static_cast<uint8_t>(state);
    return e;
  }
};

TEST_F(InputTest, KeyChangeShowsOnTheFrameAfterItsEvent)
{
  Frame({Key(SDLK_q, true)});
  EXPECT_FALSE(IsKeyDown(SDLK_q)) << "the snapshot is taken before the frame's events";
  EXPECT_FALSE(IsKeyChanged(SDLK_q));

  Frame();
  EXPECT_TRUE(IsKeyDown(SDLK_q));
  EXPECT_TRUE(IsKeyChanged(SDLK_q));

  Frame();
  EXPECT_TRUE(IsKeyDown(SDLK_q)) << "held";
  EXPECT_FALSE(IsKeyChanged(SDLK_q)) << "a held key changes only once";

  Frame({Key(SDLK_q, false)});
  EXPECT_TRUE(IsKeyDown(SDLK_q));
  Frame();
  EXPECT_FALSE(IsKeyDown(SDLK_q));
  EXPECT_TRUE(IsKeyChanged(SDLK_q)) << "the release is a change too";
}

TEST_F(InputTest, KeysTypedWithinOneFrameAreTypedOneAFrameInTheirOrder)
{
  // "ab", then "a" again, all down and up among the events of one frame; B
  // goes down while Shift is held.
  Frame({Key(SDLK_a, true), Key(SDLK_a, false), Key(SDLK_LSHIFT, true), Key(SDLK_b, true),
         Key(SDLK_b, false), Key(SDLK_LSHIFT, false), Key(SDLK_a, true), Key(SDLK_a, false)});
  EXPECT_FALSE(IsKeyDown(SDLK_a)) << "the snapshot is still taken before the frame's events";

  struct Expect {
    int down;  // the one key read as gone down this frame, 0 for none
    bool shift;
  } frames[] = {{SDLK_a, false}, {SDLK_b, true}, {SDLK_a, false}, {0, false}};
  for (const Expect& e : frames) {
    Frame();
    for (int key : {SDLK_a, SDLK_b}) {
      EXPECT_EQ(IsKeyDown(key) && IsKeyChanged(key), key == e.down) << "key " << key << " expecting " << e.down;
    }
    EXPECT_EQ((ModState & KMOD_LSHIFT) != 0, e.shift) << "expecting " << e.down;
    EXPECT_FALSE(IsKeyDown(SDLK_LSHIFT)) << "a modifier is not typed on its own";
  }
  EXPECT_FALSE(IsKeyDown(SDLK_a));
  EXPECT_TRUE(IsKeyChanged(SDLK_a)) << "the typed key is let go the frame after";

  // The same key twice in one frame reads released for a frame between.
  Frame({Key(SDLK_c, true), Key(SDLK_c, false), Key(SDLK_c, true), Key(SDLK_c, false)});
  bool seen[4];
  for (bool& down : seen) {
    Frame();
    down = IsKeyDown(SDLK_c);
  }
  EXPECT_TRUE(seen[0]);
  EXPECT_FALSE(seen[1]);
  EXPECT_TRUE(seen[2]);
  EXPECT_FALSE(seen[3]);
}

TEST_F(InputTest, AKeyPressedAgainRightAfterAQuickPressOfItIsNotMergedIntoIt)
{
  // "ee" typed fast: the second press of E ends only in the next frame.
  Frame({Key(SDLK_e, true), Key(SDLK_e, false), Key(SDLK_e, true)});
  Frame({Key(SDLK_e, false)});
  int presses = 0;
  for (int frame = 0; frame < 5; ++frame) {
    presses += IsKeyDown(SDLK_e) && IsKeyChanged(SDLK_e);
    Frame();
  }
  EXPECT_EQ(presses, 2);
  EXPECT_FALSE(IsKeyDown(SDLK_e));

  // The second press held on: typed once, let go for a frame, then held.
  Frame({Key(SDLK_f, true), Key(SDLK_f, false), Key(SDLK_f, true)});
  std::vector<bool> down;
  for (int frame = 0; frame < 5; ++frame) {
    Frame();
    down.push_back(IsKeyDown(SDLK_f));
  }
  EXPECT_EQ(down, (std::vector<bool>{true, false, true, true, true}));
  Frame({Key(SDLK_f, false)});
  Frame();
  EXPECT_FALSE(IsKeyDown(SDLK_f));
}

TEST_F(InputTest, PressesReachTheSnapshotOneAFrameInTheirOrder)
{
  // Each case: the events of its first frames, and what every frame reads as
  // gone down, as a letter ('.' for none), from its first frame on.
  struct Case {
    const char* what;
    std::vector<std::vector<SDL_Event>> frames;
    const char* wentDown;
  } cases[] = {
      {"a quick press, then a press held on, in one frame",
       {{Key(SDLK_a, true), Key(SDLK_a, false), Key(SDLK_s, true)}},
       ".as.."},
      {"a press, then its release and a second quick press in the next frame, as xdotool types",
       {{Key(SDLK_x, true)}, {Key(SDLK_x, false), Key(SDLK_x, true), Key(SDLK_x, false)}},
       ".x.x.."},
      {"a held key let go and pressed again in one frame",
       {{Key(SDLK_d, true)}, {}, {Key(SDLK_d, false), Key(SDLK_d, true)}},
       ".d..d.."},
  };
  for (const Case& c : cases) {
    SetUp();
    std::string seen;
    for (size_t frame = 0; frame < std::strlen(c.wentDown); ++frame) {
      DropLiveEvents();
      if (frame < c.frames.size())
        for (const SDL_Event& e : c.frames[frame]) PushScriptedEvent(e);
      PumpInput();
      char down = '.';
      for (int key = SDLK_a; key <= SDLK_z; ++key)
        if (IsKeyDown(key) && IsKeyChanged(key)) down = static_cast<char>(key);
      seen += down;
    }
    EXPECT_EQ(seen, c.wentDown) << c.what;
  }
}

TEST_F(InputTest, HeldKeysAndKeysReleasedInALaterFrameAreNotTypedAgain)
{
  Frame({Key(SDLK_a, true)});
  Frame({Key(SDLK_a, false)});
  EXPECT_TRUE(IsKeyDown(SDLK_a));
  Frame();
  EXPECT_FALSE(IsKeyDown(SDLK_a));
  Frame();
  EXPECT_FALSE(IsKeyChanged(SDLK_a)) << "pressed and released in different frames: typed once";

  SetKeptKey(SDLK_d, true);
  Frame();
  // A held key's extra press (as a key repeat would send) and its release.
  Frame({Key(SDLK_d, true), Key(SDLK_d, false)});
  Frame();
  EXPECT_FALSE(IsKeyDown(SDLK_d));
  Frame();
  EXPECT_FALSE(IsKeyDown(SDLK_d)) << "a held key is not typed again when it is let go";
}

TEST_F(InputTest, AQuickClickCountsForItsFrameAndIsLetGoTheNext)
{
  struct Case {
    const char* what;
    std::vector<SDL_Event> events;
    bool* latch;
    bool heldAfter;  // still down the frame after
  } cases[] = {
      {"left", {Button(SDL_BUTTON_LEFT, true), Button(SDL_BUTTON_LEFT, false)}, &LeftButton, false},
      {"right", {Button(SDL_BUTTON_RIGHT, true), Button(SDL_BUTTON_RIGHT, false)}, &RightButton, false},
      {"joystick 0", {JoyButton(0, true), JoyButton(0, false)}, &LeftButton, false},
      {"joystick 1", {JoyButton(1, true), JoyButton(1, false)}, &RightButton, false},
      {"left twice, held the second time",
       {Button(SDL_BUTTON_LEFT, true), Button(SDL_BUTTON_LEFT, false), Button(SDL_BUTTON_LEFT, true)},
       &LeftButton,
       true},
  };
  for (const Case& c : cases) {
    LeftButton = RightButton = false;
    DropLiveEvents();
    for (const SDL_Event& e : c.events) PushScriptedEvent(e);
    PumpInput();
    EXPECT_TRUE(*c.latch) << c.what;
    Frame();
    EXPECT_EQ(*c.latch, c.heldAfter) << c.what;
    Frame({Button(SDL_BUTTON_LEFT, false), Button(SDL_BUTTON_RIGHT, false)});
  }

  // A press from an earlier frame is let go at once.
  Frame({Button(SDL_BUTTON_LEFT, true)});
  Frame({Button(SDL_BUTTON_LEFT, false)});
  EXPECT_FALSE(LeftButton);

  // A screen that took the click clears the latch; the waiting release
  // does not bring it back.
  Frame({Button(SDL_BUTTON_LEFT, true), Button(SDL_BUTTON_LEFT, false)});
  LeftButton = false;
  Frame();
  EXPECT_FALSE(LeftButton);
}

TEST_F(InputTest, SettlingLetsGoOfWaitingClicksAndForgetsTypedKeys)
{
  Frame({Button(SDL_BUTTON_RIGHT, true), Button(SDL_BUTTON_RIGHT, false), Key(SDLK_a, true),
         Key(SDLK_a, false), Key(SDLK_b, true), Key(SDLK_b, false)});
  Frame();
  ASSERT_TRUE(IsKeyDown(SDLK_a));
  SettleInput();
  EXPECT_FALSE(RightButton);
  Frame();
  Frame();
  EXPECT_FALSE(IsKeyDown(SDLK_a));
  EXPECT_FALSE(IsKeyDown(SDLK_b)) << "keys typed but not yet shown are forgotten";
}

TEST_F(InputTest, KeyHeldBeforeTheFirstSnapshotIsDownAndChanged)
{
  // Setting the kept key directly skips the event, so the very next snapshot already holds it and
  // one Frame is enough.
  SetKeptKey(SDLK_SPACE, true);
  Frame();
  EXPECT_TRUE(IsKeyDown(SDLK_SPACE));
  EXPECT_TRUE(IsKeyChanged(SDLK_SPACE));
}

TEST_F(InputTest, OutOfRangeKeysAreNeitherDownNorChanged)
{
  EXPECT_FALSE(IsKeyDown(-1));
  EXPECT_FALSE(IsKeyChanged(-1));
  EXPECT_FALSE(IsKeyDown(100000));
  EXPECT_FALSE(IsKeyChanged(100000));
}

TEST_F(InputTest, QuitKeysNeedShiftOrLeftAltAndAreIgnoredInTheIntro)
{
  struct Case {
    int modifier;  // held from an earlier frame, 0 for none
    int key;
    int state;
    bool quits;
  } cases[] = {
      {SDLK_LSHIFT, SDLK_q, Menu, true},   {SDLK_RSHIFT, SDLK_q, Game, true},
      {SDLK_LALT, SDLK_q, Editor, true},   {SDLK_LSHIFT, SDLK_x, Menu, true},
      {SDLK_LALT, SDLK_F4, Menu, true},    {SDLK_LSHIFT, SDLK_q, Intro, false},
      {SDLK_LCTRL, SDLK_q, Menu, false},   {SDLK_RALT, SDLK_q, Menu, false},
      {0, SDLK_q, Menu, false},            {SDLK_LSHIFT, SDLK_w, Menu, false},
  };
  for (const Case& c : cases) {
    // Each row needs its own reset, or a Shift kept from an earlier row would make the row without
    // a modifier quit. It also sets ScreenState to Menu, so the row's state has to be assigned
    // afterwards.
    SetUp();
    ScreenState = c.state;
    // The modifier goes straight into the kept state, so the snapshot at the start of the next
    // Frame includes it.
    if (c.modifier) SetKeptKey(c.modifier, true);
    EXPECT_EQ(Frame({Key(c.key, true)}), c.quits)
        << "modifier " << c.modifier << " key " << c.key << " state " << c.state;
  }
}

TEST_F(InputTest, ModifierPressedInTheSameFrameDoesNotCountYet)
{
  // The quit test reads the modifiers as they were at the start of the frame.
  EXPECT_FALSE(Frame({Key(SDLK_LSHIFT, true), Key(SDLK_q, true)}));
  // Shift was never released, so this frame's snapshot now has it down and the same key press
  // quits.
  EXPECT_TRUE(Frame({Key(SDLK_q, true)}));
}

TEST_F(InputTest, WindowCloseQuitsEvenInTheIntro)
{
  ScreenState = Intro;
  SDL_Event quit;
  std::memset(&quit, 0, sizeof quit);
  quit.type = SDL_QUIT;
  EXPECT_TRUE(Frame({quit}));
}

TEST_F(InputTest, MotionSetsThePositionAndGathersRelativeMotionPerFrame)
{
  Frame({MotionEvent(100, 50, 3, -2), MotionEvent(110, 40, 10, -10)});
  EXPECT_EQ(MouseX, 110);
  EXPECT_EQ(MouseY, 40);
  EXPECT_DOUBLE_EQ(MouseDX, 13.0);
  EXPECT_DOUBLE_EQ(MouseDY, -12.0);
  Frame();
  EXPECT_EQ(MouseX, 110);
  EXPECT_DOUBLE_EQ(MouseDX, 0.0) << "relative motion is per frame";
  EXPECT_DOUBLE_EQ(MouseDY, 0.0);
}

TEST_F(InputTest, ButtonsLatchUntilReleasedOrCleared)
{
  Frame({Button(SDL_BUTTON_LEFT, true), Button(SDL_BUTTON_RIGHT, true)});
  EXPECT_TRUE(LeftButton);
  EXPECT_TRUE(RightButton);
  Frame();
  EXPECT_TRUE(LeftButton) << "a latch stays until a screen clears it";
  Frame({Button(SDL_BUTTON_LEFT, false)});
  EXPECT_FALSE(LeftButton);
  EXPECT_TRUE(RightButton);

  SDL_Event joyDown;
  std::memset(&joyDown, 0, sizeof joyDown);
  joyDown.jbutton.type = SDL_JOYBUTTONDOWN;
  joyDown.jbutton.button = 0;
  Frame({joyDown});
  EXPECT_TRUE(LeftButton) << "joystick button 0 is the left button";
}

// The hook's lambda captures nothing, so its counter has to live outside the test.
int selectedSteps = 0;

TEST_F(InputTest, WheelSelectsBonusesOnlyInTheRunningGame)
{
  // The input reaches the bonus stack only through the shell's hook.
  selectedSteps = 0;
  InputHookTable.selectBonus = [](bool next) { selectedSteps += next ? 1 : -1; };
  ScreenState = Menu;
  Frame({Button(SDL_BUTTON_WHEELDOWN, true), Button(SDL_BUTTON_WHEELDOWN, false)});
  EXPECT_EQ(selectedSteps, 0);

  ScreenState = Game;
  Frame({Button(SDL_BUTTON_WHEELDOWN, true), Button(SDL_BUTTON_WHEELDOWN, false)});
  EXPECT_EQ(selectedSteps, 1) << "the release of the wheel step selects";
  Frame({Button(SDL_BUTTON_WHEELUP, true), Button(SDL_BUTTON_WHEELUP, false),
         Button(SDL_BUTTON_WHEELUP, true), Button(SDL_BUTTON_WHEELUP, false)});
  // Two upward steps in one frame both count: 1 - 1 - 1 = -1.
  EXPECT_EQ(selectedSteps, -1);
  // The hook table outlives this test, so the hook is removed here, and the last check then covers
  // the unset case.
  InputHookTable.selectBonus = nullptr;
  Frame({Button(SDL_BUTTON_WHEELUP, true), Button(SDL_BUTTON_WHEELUP, false)});
  EXPECT_EQ(selectedSteps, -1) << "without a hook the wheel does nothing";
}

TEST_F(InputTest, FocusFollowsTheStatesSdlReports)
{
  // Sequences as sdl12-compat sends them: one state per event.
  struct Step {
    int gain;
    int state;
    bool activeAfter;
  } steps[] = {
      {0, SDL_APPMOUSEFOCUS, true},   // the pointer leaving changes nothing
      {0, SDL_APPINPUTFOCUS, false},  // focus lost pauses
      {1, SDL_APPACTIVE, false},      // shown again, but still without focus
      {1, SDL_APPINPUTFOCUS, true},   // focus back
      {0, SDL_APPACTIVE, false},      // hidden
      {0, SDL_APPINPUTFOCUS, false},  // and its focus-lost follow-up
      {1, SDL_APPMOUSEFOCUS, true},   // the pointer entering resumes
      {0, SDL_APPINPUTFOCUS | SDL_APPACTIVE, false},
      {1, SDL_APPINPUTFOCUS | SDL_APPACTIVE, true},
  };
  // The steps run in order with no reset between them, because each expected value depends on
  // those before it: being shown again leaves AppActive false only because the step before took
  // the focus away.
  for (const Step& s : steps) {
    Frame({Active(s.gain, s.state)});
    EXPECT_EQ(AppActive, s.activeAfter) << "gain " << s.gain << " state " << s.state;
  }
}

TEST_F(InputTest, MenuPointerTracksTheLastMode)
{
  SetMenuPointer(true);
  EXPECT_TRUE(MenuPointerShown);
  SetMenuPointer(true);
  EXPECT_TRUE(MenuPointerShown);
  SetMenuPointer(false);
  EXPECT_FALSE(MenuPointerShown);
}

}  // namespace

namespace {

TEST_F(InputTest, ShiftOrLeftAltReturnSwitchesTheVideoMode)
{
  for (int modifier : {SDLK_LSHIFT, SDLK_LALT}) {
    SetUp();
    SetKeptKey(modifier, true);
    // SetUp does not reset Fullscreen, so the check is against the value just before the key
    // press. The two modifiers switch it twice, which leaves it as it was.
    bool before = Fullscreen;
    EXPECT_FALSE(Frame({Key(SDLK_RETURN, true)}));
    EXPECT_EQ(Fullscreen, !before) << "modifier " << modifier;
  }
  SetUp();
  bool before = Fullscreen;
  Frame({Key(SDLK_RETURN, true)});
  EXPECT_EQ(Fullscreen, before) << "Return alone";
}

}  // namespace

namespace {

TEST_F(InputTest, StickMovesThePointerOutsideItsDeadZoneAndStaysOnScreen)
{
  struct Case {
    int axisX, axisY;
    double frameScale;
    int startX, startY;
    // Start 639 with a step of 3 ends at 640: the pointer is clamped to 0..640 and 0..480.
    int x, y;      // pointer afterwards
    // Not clamped with the pointer: at the far edge it moves by 1 while the relative motion still
    // reports the full 3. The expected steps fit axis * frameScale / 8192 cut toward zero, so
    // 32767 gives 3.9999 and thus 3, while -32768 gives exactly -4.
    double dx, dy;  // this frame's relative motion
  } cases[] = {
      {3200, -3200, 10.0, 300, 200, 300, 200, 0, 0},     // both ends of the dead zone
      {3201, -3201, 10.0, 300, 200, 303, 197, 3, -3},    // 3.9 truncated toward zero
      {32767, 0, 1.0, 300, 200, 303, 200, 3, 0},         // full deflection
      {-32768, 0, 1.0, 300, 200, 296, 200, -4, 0},
      {32767, 32767, 1.0, 639, 479, 640, 480, 3, 3},     // the far edges are reachable
      {32767, 32767, 5.0, 639, 479, 640, 480, 19, 19},   // and never passed
      {-32768, -32768, 5.0, 5, 5, 0, 0, -20, -20},
  };
  bool present = JoystickPresent;
  JoystickPresent = true;
  for (const Case& c : cases) {
    // Axes are kept between frames like keys, so no event is queued; the pump reads the deflection
    // itself on each frame.
    SetKeptAxis(0, c.axisX);
    SetKeptAxis(1, c.axisY);
    FrameScale = c.frameScale;
    MouseX = c.startX;
    MouseY = c.startY;
    Frame();
    EXPECT_EQ(MouseX, c.x) << c.axisX << " at " << c.frameScale;
    EXPECT_EQ(MouseY, c.y) << c.axisY << " at " << c.frameScale;
    EXPECT_DOUBLE_EQ(MouseDX, c.dx) << c.axisX;
    EXPECT_DOUBLE_EQ(MouseDY, c.dy) << c.axisY;
  }
  // SetUp does not touch the axes, FrameScale or JoystickPresent. A stick left deflected would go
  // on moving the pointer in later tests.
  SetKeptAxis(0, 0);
  SetKeptAxis(1, 0);
  FrameScale = 1.0;
  JoystickPresent = present;
}

}  // namespace
