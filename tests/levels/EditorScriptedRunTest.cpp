// The level editor in the real program, headless: a level drawn through the
// menus, saved on the way out and played in custom-levels mode; and a quit
// from inside the editor that keeps the session's work.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "game/Brick.h"

namespace fs = std::filesystem;

namespace {

const std::string Game = BRIXAR_BINARY_DIR "/brixar";

// Skips the intro and opens the editor from the new-game dialog.
const char* const OpenEditor =
    "0 seed 7\n"
    "3 down left\n"
    "4 up left\n"
    "10 mouse 300 245\n"
    "12 down left\n"
    "13 up left\n"
    "20 mouse 300 252\n"
    "22 down left\n"
    "23 up left\n";

class EditorRun : public ::testing::Test {
protected:
  void SetUp() override
  {
    work = MakeTempDir("editor-run");
    fs::create_directories(work + "home");
  }
  // BRIXAR_KEEP_RUN=1 keeps the screenshots and logs to look at.
  void TearDown() override
  {
    if (std::getenv("BRIXAR_KEEP_RUN"))
      std::printf("kept %s\n", work.c_str());
    else
      fs::remove_all(work);
  }

  // Runs the game on the script from the build folder with the player's files
  // written; false (with the log) when it does not end normally.
  bool Run(const std::string& script)
  {
    WriteWholeFile(work + "run.txt", script);
    const std::string command = "cd '" BRIXAR_BINARY_DIR "' && HOME='" + work +
                                "home' SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout -k 5 60 '" +
                                Game + "' --script '" + work + "run.txt' -w --save-files >'" + work +
                                "out' 2>&1";
    int status = std::system(command.c_str());
    bool ok = status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!ok) ADD_FAILURE() << "status " << status << "\n" << ReadWholeFile(work + "out");
    return ok;
  }

  // One value of a state summary the run wrote.
  std::string Value(const std::string& dump, const std::string& name)
  {
    std::istringstream lines(ReadWholeFile(work + dump));
    for (std::string key, value; lines >> key >> value;)
      if (key == name) return value;
    return "(missing)";
  }

  std::string Levels() { return ReadWholeFile(work + "home/.brixar/customlevels"); }

  std::string work;
};

std::string Record(std::initializer_list<std::vector<int>> cells)
{
  std::string grid(FieldCells, '\0');
  for (const std::vector<int>& cell : cells) grid[cell[0] * FieldRows + cell[1]] = static_cast<char>(cell[2]);
  return grid;
}

TEST_F(EditorRun, DrawnLevelIsSavedAndPlayedInCustomLevelsMode)
{
  ASSERT_TRUE(fs::exists(Game)) << "build the game first";
  std::ostringstream s;
  s << OpenEditor << "30 shot " << work << "empty.png\n"
    // Kind 25 from the palette, dragged along row 2.
    << "31 key tab\n33 keyup tab\n35 mouse 305 170\n37 shot " << work << "palette.png\n"
    << "37 down left\n38 up left\n40 mouse 55 165\n41 down left\n";
  for (int c = 1; c < FieldColumns; ++c) s << 41 + c << " mouse " << 55 + 20 * c << " 165\n";
  s << "54 up left\n"
    // Kind 48 down column 6 from row 4 to row 7, then the right button
    // takes out the crossing at row 2.
    << "55 key tab\n57 keyup tab\n59 mouse 365 230\n60 down left\n61 up left\n"
    << "63 mouse 175 225\n64 down left\n65 mouse 175 255\n66 mouse 175 285\n67 mouse 175 315\n68 up left\n"
    << "70 mouse 175 165\n71 down right\n72 up right\n73 mouse 420 300\n"
    << "75 shot " << work << "drawn.png\n75 dump " << work << "editor.txt\n"
    // Escape saves and leaves; the dialog's custom-levels button starts the game.
    << "76 key escape\n78 keyup escape\n80 dump " << work << "back.txt\n"
    << "81 mouse 300 223\n83 down left\n84 up left\n"
    << "100 shot " << work << "game.png\n100 dump " << work << "game.txt\n101 quit\n";
  ASSERT_TRUE(Run(s.str()));

  EXPECT_EQ(Value("editor.txt", "ScreenState"), "4");
  EXPECT_EQ(Value("editor.txt", "count"), "1");
  EXPECT_EQ(Value("editor.txt", "selectedKind"), "48");
  EXPECT_EQ(Value("back.txt", "ScreenState"), "1");

  std::string expected(FieldCells, '\0');
  for (int c = 0; c < FieldColumns; ++c) expected[c * FieldRows + 2] = 25;
  expected[6 * FieldRows + 2] = 0;
  for (int r = 4; r <= 7; ++r) expected[6 * FieldRows + r] = 48;
  EXPECT_EQ(Levels(), expected);
  EXPECT_NE(ReadWholeFile(work + "out").find("Custom levels: 1 saved."), std::string::npos);

  EXPECT_EQ(Value("game.txt", "ScreenState"), "2");
  EXPECT_EQ(Value("game.txt", "customLevels"), "1");
  EXPECT_EQ(Value("game.txt", "brickCount"), "16") << "the drawn level is the one played";
  for (const char* shot : {"empty.png", "palette.png", "drawn.png", "game.png"})
    EXPECT_GT(fs::file_size(work + shot), 1000u) << shot;
}

TEST_F(EditorRun, QuitInTheEditorSavesItsLevels)
{
  ASSERT_TRUE(fs::exists(Game)) << "build the game first";
  std::ostringstream s;
  // A brick on the first level, Page Down to a new one, a brick there, then
  // the window is closed with the editor open.
  s << OpenEditor << "30 mouse 55 105\n31 down left\n32 up left\n"
    << "33 key page down\n35 keyup page down\n36 mouse 295 405\n37 down left\n38 up left\n"
    << "40 dump " << work << "before.txt\n41 quit\n";
  ASSERT_TRUE(Run(s.str()));
  EXPECT_EQ(Value("before.txt", "ScreenState"), "4");
  EXPECT_EQ(Value("before.txt", "current"), "1");
  EXPECT_EQ(Levels(), Record({{0, 0, 1}}) + Record({{12, 10, 1}}));
}

}  // namespace
