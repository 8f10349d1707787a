// The shell's pure pieces: command line, user folder, pack search, frame timing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "NothingHeld.h"
#include "app/Globals.h"
#include "app/Input.h"
#include "app/Platform.h"
#include "app/PlayerFiles.h"
#include "app/Shell.h"
#include "frontend/MainMenu.h"
#include "game/BrixarGame.h"
#include "levels/LevelEditor.h"
#include "replay/GameRecording.h"

namespace {

// One command line and what it must leave behind: fullscreen and openGL are read from the globals,
// usage from the returned options.
struct CommandLineCase {
  std::vector<std::string> args;
  bool fullscreen;
  bool openGL;
  bool usage;
};

TEST(CommandLine, SwitchesMatchTheirFirstTwoCharactersAndTheLastOneWins)
{
  // The empty line shows the defaults: fullscreen, no OpenGL. "-windowed" counts as "-w", while
  // "-x", "plain" and words without a leading dash change nothing. After "-help" the "-w" is not
  // applied, so fullscreen stays on.
  const CommandLineCase cases[] = {
      {{}, true, false, false},
      {{"-w"}, false, false, false},
      {{"-w", "-f"}, true, false, false},
      {{"-f", "-w"}, false, false, false},
      {{"-windowed"}, false, false, false},
      {{"-g"}, true, true, false},
      {{"-g", "-s"}, true, false, false},
      {{"-gl", "-w", "-x", "plain"}, false, true, false},
      {{"w", "f-"}, true, false, false},
      {{"-h"}, true, false, true},
      {{"-help", "-w"}, true, false, true},  // the usage ends the process first
      {{"--script", "-w"}, true, false, false},  // a file name, not a switch
  };
  for (const CommandLineCase& c : cases) {
    // ParseCommandLine writes into the globals, so without this reset a "-w" would carry over into
    // the next case.
    ResetSettingsToDefaults();
    std::vector<std::string> storage{"brixar"};
    storage.insert(storage.end(), c.args.begin(), c.args.end());
    std::vector<char*> argv;
    // The pointers are taken only once storage is full: a vector that grows moves its strings and
    // would leave earlier pointers dangling.
    for (std::string& s : storage) argv.push_back(s.data());
    ShellOptions options = ParseCommandLine(static_cast<int>(argv.size()), argv.data());
    std::string shown;
    for (const std::string& a : c.args) shown += a + " ";
    EXPECT_EQ(Fullscreen, c.fullscreen) << shown;
    EXPECT_EQ(UseOpenGL, c.openGL) << shown;
    EXPECT_EQ(options.showUsage, c.usage) << shown;
  }
  ResetSettingsToDefaults();
}

TEST(CommandLine, RunOptionsTakeTheirFileNames)
{
  std::vector<std::string> storage{"brixar", "--script", "a.txt", "--record", "b.txt",
                                   "--dump", "c.txt", "--save-files"};
  std::vector<char*> argv;
  for (std::string& s : storage) argv.push_back(s.data());
  ShellOptions options = ParseCommandLine(static_cast<int>(argv.size()), argv.data());
  EXPECT_EQ(options.scriptPath, "a.txt");
  EXPECT_EQ(options.recordPath, "b.txt");
  EXPECT_EQ(options.dumpPath, "c.txt");
  EXPECT_TRUE(options.saveFiles);
  EXPECT_TRUE(options.error.empty());

  // An option that needs a file name but stands last reports an error.
  std::vector<std::string> cut{"brixar", "--script"};
  std::vector<char*> cutArgv{cut[0].data(), cut[1].data()};
  EXPECT_FALSE(ParseCommandLine(2, cutArgv.data()).error.empty());
}

TEST(UserDir, FormedBelowHomeOrTheWorkingFolder)
{
  // One slash separates the parts whether or not the home folder ends in one, and the result ends
  // in a slash so that file names can be appended directly.
  EXPECT_EQ(FormUserDir("/home/ann"), "/home/ann/.brixar/");
  EXPECT_EQ(FormUserDir("/home/ann/"), "/home/ann/.brixar/");
  EXPECT_EQ(FormUserDir("/"), "/.brixar/");
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  // A missing and an empty home folder are treated alike: both fall back to the working folder.
  EXPECT_EQ(FormUserDir(nullptr), std::string(cwd) + "/.brixar/");
  EXPECT_EQ(FormUserDir(""), std::string(cwd) + "/.brixar/");
}

TEST(PackSearch, WorkingFolderThenBesideTheProgramThenTheDataFolder)
{
  const std::string data = std::string(BRIXAR_DATA_DIR) + "res/brixar.pak";
  using Paths = std::vector<std::string>;
  // The first argument is argv[0], the second the path of the running binary. When argv[0] names a
  // folder, the second is not used.
  EXPECT_EQ(PackSearchPaths("/opt/game/brixar", "/ignored/brixar"),
            (Paths{"res/brixar.pak", "/opt/game/res/brixar.pak", data}));
  EXPECT_EQ(PackSearchPaths("./build/brixar", ""),
            (Paths{"res/brixar.pak", "./build/res/brixar.pak", data}));
  // A backslash wins over a slash, as the Windows paths of old had it.
  EXPECT_EQ(PackSearchPaths("C:\\games/x\\brixar.exe", ""),
            (Paths{"res/brixar.pak", "C:\\games/x\\res/brixar.pak", data}));
  // No folder in argv[0] (started through PATH): the running binary's folder.
  EXPECT_EQ(PackSearchPaths("brixar", "/usr/games/brixar"),
            (Paths{"res/brixar.pak", "/usr/games/res/brixar.pak", data}));
  // Neither argument names a folder, so the middle entry is left out rather than filled with an
  // empty one.
  EXPECT_EQ(PackSearchPaths("brixar", ""), (Paths{"res/brixar.pak", data}));
}

TEST(FrameTiming, FirstFrameMeasuresFromZeroAndFpsWaitsForAFullSecond)
{
  FrameClock clock;
  // The step is the elapsed milliseconds divided by 6: 300 gives 50, the 12 up to the next frame
  // give 2, and the pause of 6000 at the end gives 1000.
  EXPECT_DOUBLE_EQ(clock.ActiveFrame(300), 50.0) << "the first frame counts from time 0";
  EXPECT_DOUBLE_EQ(clock.fps, 0.0);
  EXPECT_DOUBLE_EQ(clock.ActiveFrame(312), 2.0);
  // Six frames, at 400 to 900, join the two before them; the next one, at 1000, is the ninth.
  for (uint32_t t = 400; t < 1000; t += 100) clock.ActiveFrame(t);
  EXPECT_DOUBLE_EQ(clock.fps, 0.0) << "the window has not closed yet";
  clock.ActiveFrame(1000);  // frame 9, exactly one second after the window opened
  EXPECT_DOUBLE_EQ(clock.fps, 9.0);
  clock.ActiveFrame(1500);
  clock.ActiveFrame(2500);
  // A new window opened at 1000. It is still open at 1500, and closes at 2500 with 2 frames in
  // 1500 ms. The rate uses the window's real length, about 1.33, not a count per nominal second.
  EXPECT_DOUBLE_EQ(clock.fps, 2 * 1000.0 / 1500.0);
  // A long pause (focus lost) shows as one big step.
  EXPECT_DOUBLE_EQ(clock.ActiveFrame(8500), 1000.0);
}

// The screen transitions that need no drawing: the end of a game and the
// editor's way back.
class DispatchTest : public ::testing::Test {
protected:
  // Tests that loop over cases also call this directly, so it must bring back the full starting
  // state each time, not only on a fresh fixture.
  void SetUp() override
  {
    // As the shell's start-up does: the menus and the replays behind the hooks.
    InstallMenuHooks();
    InstallReplayHooks();
    StartWithNothingHeld();
    MainMenu.screen = TopMenu;
    MainMenu.nameEntryActive = false;
    // With equal scores throughout, the limit for entering the table is exactly 1000.
    for (HighScoreEntry& entry : HighScoreTable) entry.score = 1000;
  }
  void TearDown() override { FreeKeyArrays(); }
  LevelEditor editor;
};

TEST_F(DispatchTest, ResultEntersTheTableOnlyAboveTheTenthScore)
{
  // One below, equal and one above the limit: a tie does not enter.
  struct Case {
    int score;
    bool entered;
  } cases[] = {{999, false}, {1000, false}, {1001, true}};
  for (const Case& c : cases) {
    SetUp();
    BrixarGame.score = c.score;
    BrixarGame.level = 4;
    ScreenState = Result;
    DispatchScreen(editor);
    EXPECT_EQ(ScreenState, Menu) << c.score;
    EXPECT_EQ(MainMenu.nameEntryActive, c.entered) << c.score;
    EXPECT_EQ(MainMenu.screen, c.entered ? HighScoreScreen : TopMenu) << c.score;
    // 1001 beats the equal scores, so it must take the first place, and it is there while the name
    // is still being entered.
    EXPECT_EQ(HighScoreTable[0].score, c.entered ? 1001 : 1000) << c.score;
  }
}

TEST_F(DispatchTest, EditorLeavesByItsButtonOrWhileEscapeIsHeld)
{
  ScreenState = Editor;
  MouseX = 320;
  MouseY = 240;
  LeftButton = true;
  DispatchScreen(editor);
  EXPECT_EQ(ScreenState, Editor) << "a click away from the button";

  // LeftButton is not set again, so this also shows that the click elsewhere left it set; only a
  // click on the button uses it up.
  MouseX = 520;
  MouseY = 420;
  DispatchScreen(editor);
  EXPECT_EQ(ScreenState, Menu);
  EXPECT_FALSE(LeftButton) << "the click is used up";

  ScreenState = Editor;
  // The mouse is still over the button but LeftButton is now false, so only the key can end the
  // editor here.
  SetKeptKey(SDLK_ESCAPE, true);
  PumpInput();
  PumpInput();  // held, no longer a change
  DispatchScreen(editor);
  EXPECT_EQ(ScreenState, Menu);
}

TEST_F(DispatchTest, VolumeKeysStepTheEffectsOrWithShiftTheMusicAndStayInRange)
{
  // A volume moves by one and stops at 0 and 10: minus at 0 leaves 0, equals at 10 leaves 10.
  // Either shift key selects the music; control is no shift, so its case steps the effects from 4
  // to 5.
  struct Case {
    int modifier;  // 0, or a key held from the frame before
    int key;
    int sound, music;  // before
    int soundAfter, musicAfter;
  } cases[] = {
      {0, SDLK_MINUS, 4, 3, 3, 3},          {0, SDLK_EQUALS, 4, 3, 5, 3},
      {0, SDLK_MINUS, 0, 3, 0, 3},          {0, SDLK_EQUALS, 10, 3, 10, 3},
      {SDLK_LSHIFT, SDLK_MINUS, 4, 3, 4, 2}, {SDLK_RSHIFT, SDLK_EQUALS, 4, 10, 4, 10},
      {SDLK_LSHIFT, SDLK_MINUS, 4, 0, 4, 0}, {SDLK_LCTRL, SDLK_EQUALS, 4, 3, 5, 3},
  };
  bool audio = AudioAvailable;
  AudioAvailable = false;  // the setters only clamp and keep the value
  for (const Case& c : cases) {
    // Setting up again lets go of the previous case's keys; a shift still held would send the step
    // to the music.
    SetUp();
    SoundVolume = c.sound;
    MusicVolume = c.music;
    // The modifier gets a frame of its own, so by the time the volume key goes down it is held and
    // no longer a change.
    if (c.modifier) SetKeptKey(c.modifier, true);
    PumpInput();
    SetKeptKey(c.key, true);
    PumpInput();  // the key goes down on this frame
    HandleVolumeKeys();
    EXPECT_EQ(SoundVolume, c.soundAfter) << c.modifier << " " << c.key << " from " << c.sound;
    EXPECT_EQ(MusicVolume, c.musicAfter) << c.modifier << " " << c.key << " from " << c.music;
    PumpInput();  // held: no second step
    HandleVolumeKeys();
    EXPECT_EQ(SoundVolume, c.soundAfter);
    EXPECT_EQ(MusicVolume, c.musicAfter);
  }
  // The audio flag and the volumes are globals, so they are put back for the tests that follow.
  AudioAvailable = audio;
  ResetSettingsToDefaults();
}

}  // namespace
