// The level editor: its operations on the working grid and the level list,
// the custom levels file it reads and writes (damaged, huge or unwritable),
// leaving it, and what it tells the state summary and the player.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "NothingHeld.h"
#include "../game/GameDrawing.h"
#include "TestSupport.h"
#include "app/Globals.h"
#include "app/Input.h"
#include "app/Platform.h"
#include "app/PlayerFiles.h"
#include "app/Shell.h"
#include "game/BrixarGame.h"
#include "game/HudLayout.h"
#include "levels/LevelEditor.h"
#include "media/MyString.h"
#include "media/ResourcePack.h"
#include "media/Video.h"

namespace fs = std::filesystem;

namespace {

using Grid = std::vector<uint8_t>;  // 143 cells, column by column

struct CellValue {
  int c, r, v;
};

// Cells not listed stay 0, the empty kind. The index is column * 11 + row, so {3, 4, v} lands at 3
// * 11 + 4 = 37 and {12, 10, v} at 142, the last cell. The value is narrowed to a byte, so it has
// to stay within 0 to 255.
Grid Cells(std::initializer_list<CellValue> cells)
{
  Grid g(FieldCells, 0);
  for (const CellValue& cell : cells) g[cell.c * FieldRows + cell.r] = static_cast<uint8_t>(cell.v);
  return g;
}

// Level n of a fixture file: three bricks in corners and inside, with kinds
// that tell the levels apart.
Grid L(int n) { return Cells({{0, 0, 1 + n}, {12, 10, 11 + n}, {3, 4, 21 + n}}); }
Grid E() { return Grid(FieldCells, 0); }
// What the test's painting stroke adds: kind 77 at column 6, row 5.
Grid P(Grid g)
{
  // 6 * 11 + 5 = 71, a cell that L() leaves empty, so the stroke adds a brick and never replaces
  // one.
  g[6 * FieldRows + 5] = 77;
  return g;
}

// Joins the levels end to end with no header or separator, 143 bytes each, which is the layout the
// tests expect of the file on disk.
std::string Bytes(const std::vector<Grid>& levels)
{
  std::string out;
  for (const Grid& g : levels) out.append(g.begin(), g.end());
  return out;
}

Grid GridOf(const LevelEditor& e) { return Grid(e.grid, e.grid + FieldCells); }

// Returns what f prints. The capture works below stdio's buffer, so text still waiting there has
// to go out first, or it would turn up in the returned string.
template <typename F> std::string Captured(F f)
{
  std::fflush(stdout);
  ::testing::internal::CaptureStdout();
  f();
  std::fflush(stdout);
  return ::testing::internal::GetCapturedStdout();
}

// The pointer over a grid cell or a palette cell (a few pixels inside it).
void PointAtCell(int c, int r)
{
  // Cells are 20 pixels wide and 30 high, with the grid's corner at (50, 100). Cell (6, 5) gives
  // 50 + 120 + 5 = 175 and 100 + 150 + 5 = 255.
  MouseX = 50 + 20 * c + 5;
  MouseY = 100 + 30 * r + 5;
}

class EditorTest : public ::testing::Test {
public:
  void SetUp() override
  {
    StartWithNothingHeld();
    RightButton = false;
    PointAway();
    dir = MakeTempDir("editor");
    savedUserDir = UserDir;
    UserDir = dir;
    PlayerFilesWritable = true;
    // The record outlives a SetUp run again inside a table of cases.
    editor.levels.clear();
    editor.current = 0;
    editor.count = 0;
    editor.selecting = false;
    editor.selectedKind = 1;
    std::memset(editor.grid, 0, sizeof editor.grid);
    editor.saveFailed = false;
  }
  void TearDown() override
  {
    FreeKeyArrays();
    UserDir = savedUserDir;
    fs::remove_all(dir);
  }

  // Somewhere that is neither grid, palette nor button.
  static void PointAway()
  {
    MouseX = 0;
    MouseY = 479;
  }

  // The name is joined on without a separator, so dir has to end in one for the file to lie inside
  // the folder.
  std::string FilePath() const { return dir + "customlevels"; }
  void WriteLevels(const std::vector<Grid>& levels) { WriteWholeFile(FilePath(), Bytes(levels)); }

  // Opens the editor on a file of these levels at level `start`.
  void Open(const std::vector<Grid>& levels, int start)
  {
    WriteLevels(levels);
    // Set before the load, which opens the level numbered current, wrapped to the number of levels
    // in the file.
    editor.current = start;
    Captured([&] { editor.LoadCustomLevels(); });
  }
  void Save()
  {
    Captured([&] { editor.SaveCustomLevels(); });
  }

  void Frame()
  {
    PumpInput();
    editor.EditorFrame();
  }
  // One frame with the key going down (Ctrl held from the frame before when
  // asked), then everything let go.
  void Press(int key, bool ctrl = false)
  {
    // Ctrl goes down one input pass early, so that in the tested frame it is already held and only
    // the other key is new.
    if (ctrl) {
      SetKeptKey(SDLK_LCTRL, true);
      PumpInput();
    }
    SetKeptKey(key, true);
    Frame();
    SetKeptKey(key, false);
    SetKeptKey(SDLK_LCTRL, false);
    // The release needs an input pass of its own. Without it a second Press() of the same key
    // would look like one long hold, and rolling 13 times would move the level once.
    PumpInput();
  }
  void Click(int x, int y)
  {
    MouseX = x;
    MouseY = y;
    LeftButton = true;
    Frame();
    // Let go here whether or not the editor used the click up, so the next frame starts without a
    // button down.
    LeftButton = false;
    PointAway();
  }
  // The stroke that P() describes.
  void Paint()
  {
    // The kind stays selected after the stroke; a test that paints something else has to set its
    // own.
    editor.selectedKind = 77;
    PointAtCell(6, 5);
    LeftButton = true;
    Frame();
    LeftButton = false;
    PointAway();
  }

  std::string dir;
  std::string savedUserDir;
  LevelEditor editor;
};

TEST_F(EditorTest, OperationsOnTheLevelsAndTheGrid)
{
  // One row is a starting file, an action and what it leaves. saved serves twice: saved[current]
  // is what the working grid must show before the save, and the whole list is what the file must
  // hold after it.
  struct Case {
    const char* name;
    std::vector<Grid> file;
    int start;
    std::function<void(EditorTest&)> act;
    int current, count;
    std::vector<Grid> saved;  // the file after leaving
  } cases[] = {
      {"paint with the left button", {L(0)}, 0, [](EditorTest& t) { t.Paint(); }, 0, 1, {P(L(0))}},
      {"erase with the right button",
       {L(0)},
       0,
       [](EditorTest& t) {
         // Cell (3, 4) holds the brick of kind 21, the one absent from the expected level.
         PointAtCell(3, 4);
         RightButton = true;
         t.Frame();
       },
       0,
       1,
       {Cells({{0, 0, 1}, {12, 10, 11}})}},
      {"Delete clears the level only", {L(0), L(1)}, 1, [](EditorTest& t) { t.Press(SDLK_DELETE); }, 1, 2,
       {L(0), E()}},
      {"roll up", {L(0)}, 0, [](EditorTest& t) { t.Press(SDLK_UP); }, 0, 1,
       {Cells({{0, 10, 1}, {12, 9, 11}, {3, 3, 21}})}},
      {"roll down", {L(0)}, 0, [](EditorTest& t) { t.Press(SDLK_DOWN); }, 0, 1,
       {Cells({{0, 1, 1}, {12, 0, 11}, {3, 5, 21}})}},
      {"roll left", {L(0)}, 0, [](EditorTest& t) { t.Press(SDLK_LEFT); }, 0, 1,
       {Cells({{12, 0, 1}, {11, 10, 11}, {2, 4, 21}})}},
      {"roll right", {L(0)}, 0, [](EditorTest& t) { t.Press(SDLK_RIGHT); }, 0, 1,
       {Cells({{1, 0, 1}, {0, 10, 11}, {4, 4, 21}})}},
      {"Page Up on the first level does nothing", {L(0), L(1)}, 0,
       [](EditorTest& t) { t.Press(SDLK_PAGEUP); }, 0, 2, {L(0), L(1)}},
      {"Page Up keeps the edits of the level left", {L(0), L(1)}, 1,
       [](EditorTest& t) {
         // The stroke exists only in the working grid at this point, so Page Up has to store it in
         // level 1 before it shows level 0.
         t.Paint();
         t.Press(SDLK_PAGEUP);
       },
       0, 2, {L(0), P(L(1))}},
      {"Page Down in the middle", {L(0), L(1), L(2)}, 0, [](EditorTest& t) { t.Press(SDLK_PAGEDOWN); }, 1, 3,
       {L(0), L(1), L(2)}},
      {"Page Down on the last level appends an empty one", {L(0)}, 0,
       [](EditorTest& t) {
         t.Paint();
         t.Press(SDLK_PAGEDOWN);
       },
       1, 2, {P(L(0)), E()}},
      {"the previous-level button", {L(0), L(1)}, 1, [](EditorTest& t) { t.Click(350, 420); }, 0, 2,
       {L(0), L(1)}},
      {"the next-level button", {L(0)}, 0, [](EditorTest& t) { t.Click(420, 420); }, 1, 2, {L(0), E()}},
      {"Ctrl+Delete with one level empties it", {L(0)}, 0,
       [](EditorTest& t) { t.Press(SDLK_DELETE, true); }, 0, 1, {E()}},
      {"Ctrl+Delete removes a middle level and its edits", {L(0), L(1), L(2)}, 1,
       [](EditorTest& t) {
         // Painted first to show that the edits go with the removed level: L(2) moves down into
         // index 1 and must arrive without the 77.
         t.Paint();
         t.Press(SDLK_DELETE, true);
       },
       1, 2, {L(0), L(2)}},
      {"Ctrl+Delete on the last level steps back", {L(0), L(1), L(2)}, 2,
       [](EditorTest& t) { t.Press(SDLK_DELETE, true); }, 1, 2, {L(0), L(1)}},
      {"Ctrl+Insert keeps the unsaved edits of the level it moves", {L(0), L(1), L(2)}, 1,
       [](EditorTest& t) {
         // The stroke has to be stored before the levels shift. The painted level then moves from
         // index 1 to 2, and the new empty one takes index 1.
         t.Paint();
         t.Press(SDLK_INSERT, true);
       },
       1, 4, {L(0), E(), P(L(1)), L(2)}},
      {"Insert without Ctrl does nothing", {L(0)}, 0, [](EditorTest& t) { t.Press(SDLK_INSERT); }, 0, 1,
       {L(0)}},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The framework runs SetUp() and TearDown() once per test, not per row. Tearing down first
    // undoes the set-up already made, and the framework's own TearDown() takes care of the last
    // one.
    TearDown();
    SetUp();
    Open(c.file, c.start);
    c.act(*this);
    // The erase row leaves the right button down.
    RightButton = false;
    EXPECT_EQ(editor.current, c.current);
    EXPECT_EQ(editor.count, c.count);
    EXPECT_EQ(GridOf(editor), c.saved[c.current]) << "the working grid shows the level";
    Save();
    EXPECT_EQ(ReadWholeFile(FilePath()), Bytes(c.saved));
  }
}

TEST_F(EditorTest, CtrlInsertOpensTheNewEmptyLevel)
{
  Open({L(0), L(1)}, 1);
  Paint();
  Press(SDLK_INSERT, true);
  EXPECT_EQ(GridOf(editor), E());
  // Inserting leaves current at 1, on the new level, so one step forward reaches the level that
  // was pushed to index 2.
  Press(SDLK_PAGEDOWN);
  EXPECT_EQ(GridOf(editor), P(L(1))) << "the moved level, edits included";
}

TEST_F(EditorTest, RollingAFullTurnRestoresTheLevel)
{
  // The grid has 13 columns and 11 rows, so that many rolls one way bring every brick round to
  // where it began.
  const struct {
    int key, times;
  } turns[] = {{SDLK_LEFT, 13}, {SDLK_RIGHT, 13}, {SDLK_UP, 11}, {SDLK_DOWN, 11}};
  Open({L(0)}, 0);
  for (const auto& turn : turns) {
    for (int i = 0; i < turn.times; ++i) {
      // Looks after exactly one roll. Without this check, a roll that did nothing would pass the
      // comparison at the end.
      if (i == 1) {
        EXPECT_NE(GridOf(editor), L(0)) << turn.key << ": a roll moves something";
      }
      Press(turn.key);
    }
    EXPECT_EQ(GridOf(editor), L(0)) << turn.key;
  }
}

TEST_F(EditorTest, HeldKeysStepOnceAndHeldButtonsPaintATrail)
{
  Open({E()}, 0);
  SetKeptKey(SDLK_PAGEDOWN, true);
  // Three frames with the key down throughout: the first appends a level, and if the others
  // counted too, count would reach 4.
  for (int i = 0; i < 3; ++i) Frame();
  SetKeptKey(SDLK_PAGEDOWN, false);
  EXPECT_EQ(editor.count, 2) << "a held Page Down adds one level";

  editor.selectedKind = 5;
  LeftButton = true;
  // Paints columns 0 to 3 of row 2 with the button never released. The right button then erases
  // columns 1 and 2 the same way, which leaves 0 and 3.
  for (int c = 0; c < 4; ++c) {
    PointAtCell(c, 2);
    Frame();
  }
  EXPECT_TRUE(LeftButton) << "painting does not use the button up";
  LeftButton = false;
  RightButton = true;
  PointAtCell(1, 2);
  Frame();
  PointAtCell(2, 2);
  Frame();
  RightButton = false;
  EXPECT_EQ(GridOf(editor), Cells({{0, 2, 5}, {3, 2, 5}}));
}

TEST_F(EditorTest, PalettePicksTheKindUnderThePointer)
{
  // Kinds run row by row, ten to a row, starting at 1: column 4, row 2 is 2 * 10 + 4 + 1 = 25, and
  // the last cell is 8 * 10 + 9 + 1 = 90.
  struct Case {
    int x, y;
    int kind;      // selectedKind afterwards
    bool picked;   // back in edit mode, click used up
  } cases[] = {
      {221, 106, 1, true},     // top-left cell
      {405, 350, 90, true},    // bottom-right cell
      {305, 170, 25, true},    // column 4, row 2
      {205, 95, 1, true},      // just outside: the division truncates towards zero
      {425, 106, 33, false},   // right of the palette
      {221, 376, 33, false},   // below it
      {75, 135, 33, false},    // over the level grid: nothing is painted either
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    TearDown();
    SetUp();
    Open({E()}, 0);
    // None of the rows picks 33, so finding it afterwards proves that nothing was selected.
    editor.selectedKind = 33;
    Press(SDLK_TAB);
    ASSERT_TRUE(editor.selecting);
    MouseX = c.x;
    MouseY = c.y;
    // Click() would not do here: it releases the button itself and would hide whether the frame
    // used it up.
    LeftButton = true;
    Frame();
    EXPECT_EQ(editor.selectedKind, c.kind);
    EXPECT_EQ(editor.selecting, !c.picked);
    EXPECT_EQ(LeftButton, !c.picked);
    LeftButton = false;
    EXPECT_EQ(GridOf(editor), E());
  }
  // Relies on the last row, whose click picks nothing and so leaves the editor still selecting.
  Press(SDLK_TAB);
  EXPECT_FALSE(editor.selecting) << "Tab goes back to edit mode";
}

TEST_F(EditorTest, FileReadsAsItsWholeRecords)
{
  // 2 * 143 + 14 = 300 bytes: two whole levels and the start of a third, which must not count.
  std::string threeHundred = Bytes({L(0), L(1)}) + std::string(14, '\x07');
  struct Case {
    const char* name;
    std::string bytes;
    int count;
    std::vector<Grid> saved;
  } cases[] = {
      {"empty", "", 1, {E()}},
      {"shorter than a level", std::string(142, '\x05'), 1, {E()}},
      {"one level", Bytes({L(0)}), 1, {L(0)}},
      {"300 bytes", threeHundred, 2, {L(0), L(1)}},
      {"cells above the last kind are kept", Bytes({Cells({{4, 4, 200}})}), 1, {Cells({{4, 4, 200}})}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    WriteWholeFile(FilePath(), c.bytes);
    std::string out = Captured([&] { editor.LoadCustomLevels(); });
    EXPECT_EQ(editor.count, c.count);
    EXPECT_EQ(out, "Custom levels: " + std::to_string(c.count) + " loaded.\n");
    EXPECT_EQ(GridOf(editor), c.saved[0]);
    out = Captured([&] { editor.SaveCustomLevels(); });
    EXPECT_EQ(out, "Custom levels: " + std::to_string(c.count) + " saved.\n");
    EXPECT_EQ(ReadWholeFile(FilePath()), Bytes(c.saved)) << "a partial record is gone after the save";
  }
}

TEST_F(EditorTest, MissingFileOrAFolderInItsPlaceGiveOneEmptyLevel)
{
  editor.LoadCustomLevels();
  EXPECT_EQ(editor.count, 1);
  Paint();
  Save();
  EXPECT_EQ(ReadWholeFile(FilePath()), Bytes({P(E())})) << "saving creates the file";

  fs::remove(FilePath());
  fs::create_directory(FilePath());
  // A second editor, so that the empty level it shows cannot be left over from the one painted
  // above.
  LevelEditor other;
  Captured([&] { other.LoadCustomLevels(); });
  EXPECT_EQ(other.count, 1);
  EXPECT_EQ(GridOf(other), E());
}

TEST_F(EditorTest, HugeFileIsReadOnlyUpToTheLimit)
{
  // Sparse: gigabytes on paper, nothing on the disk.
  WriteLevels({L(3)});
  // The 3 is widened before the shift, since 3 << 30 does not fit a 32-bit int. The result is
  // 3221225472 bytes, room for some 22.5 million levels.
  const off_t huge = off_t{3} << 30;
  ASSERT_EQ(::truncate(FilePath().c_str(), huge), 0);
  std::string out = Captured([&] { editor.LoadCustomLevels(); });
  EXPECT_EQ(editor.count, MaxCustomLevels);
  EXPECT_EQ(editor.levels.size(), static_cast<size_t>(MaxCustomLevels) * FieldCells);
  EXPECT_NE(out.find("only the first 9999"), std::string::npos) << out;
  EXPECT_EQ(GridOf(editor), L(3));

  // Full: neither Page Down on the last level nor Ctrl+Insert adds one.
  editor.current = MaxCustomLevels - 2;
  // The first press moves from the last level but one to the last; the second finds no room to
  // append and must stay there.
  Press(SDLK_PAGEDOWN);
  Press(SDLK_PAGEDOWN);
  EXPECT_EQ(editor.current, MaxCustomLevels - 1);
  Press(SDLK_INSERT, true);
  EXPECT_EQ(editor.count, MaxCustomLevels);
  Save();
  // Saving writes the levels held and no more, so the file shrinks to 9999 * 143 = 1429857 bytes.
  EXPECT_EQ(fs::file_size(FilePath()), static_cast<uintmax_t>(MaxCustomLevels) * FieldCells);
}

TEST_F(EditorTest, ReopensOnTheLevelItWasLeftAtWithinTheNewCount)
{
  Open({L(0), L(1), L(2)}, 2);
  EXPECT_EQ(GridOf(editor), L(2));
  Save();
  // The file gets shorter while the editor still remembers level 2, which is no longer a valid
  // index.
  WriteLevels({L(0), L(1)});
  Captured([&] { editor.LoadCustomLevels(); });
  EXPECT_EQ(editor.current, 0) << "2 mod 2";
  EXPECT_EQ(GridOf(editor), L(0));
}

TEST_F(EditorTest, SaveThatCannotBeWrittenKeepsTheLevels)
{
  Open({L(0), L(1)}, 1);
  Paint();
  fs::remove(FilePath());
  fs::create_directory(FilePath());  // the rename onto it fails
  std::string out = Captured([&] { editor.SaveCustomLevels(); });
  // rfind from position 0 can match only at the very start, so this tests that the message begins
  // with the text.
  EXPECT_EQ(out.rfind("error (", 0), 0u) << out;
  EXPECT_EQ(out.find("saved"), std::string::npos) << out;
  EXPECT_TRUE(editor.saveFailed);
  // The stroke is in the level list even though the write failed, so the working grid is stored
  // before the file is attempted.
  const std::string kept = Bytes({L(0), P(L(1))});
  EXPECT_EQ(std::string(editor.levels.begin(), editor.levels.end()), kept);

  // Reading now would find the folder and give a single empty level, losing both levels; the
  // failed save has to prevent that.
  out = Captured([&] { editor.LoadCustomLevels(); });
  EXPECT_EQ(out, "Custom levels: 2 kept, not saved yet.\n") << "reopening does not read over them";
  EXPECT_EQ(GridOf(editor), P(L(1)));

  fs::remove(FilePath());
  out = Captured([&] { editor.SaveCustomLevels(); });
  EXPECT_EQ(out, "Custom levels: 2 saved.\n");
  EXPECT_FALSE(editor.saveFailed);
  EXPECT_EQ(ReadWholeFile(FilePath()), kept);
}

TEST_F(EditorTest, SavesThatWriteNothing)
{
  WriteLevels({L(4)});
  LevelEditor never;
  Captured([&] { never.SaveCustomLevels(); });
  EXPECT_EQ(ReadWholeFile(FilePath()), Bytes({L(4)})) << "an editor that loaded nothing leaves the file alone";

  Open({L(4)}, 0);
  Paint();
  PlayerFilesWritable = false;
  Save();
  PlayerFilesWritable = true;
  EXPECT_EQ(ReadWholeFile(FilePath()), Bytes({L(4)})) << "a scripted run without --save-files";
  // A save skipped because files are not writable is no failure; a flag set here would make the
  // next load refuse the file.
  EXPECT_FALSE(editor.saveFailed);
}

TEST_F(EditorTest, LeavingAfterAFailedSaveTakesAFreshRequest)
{
  Open({L(0)}, 0);
  Paint();
  fs::remove(FilePath());
  fs::create_directory(FilePath());
  ScreenState = Editor;
  SetKeptKey(SDLK_ESCAPE, true);
  Captured([&] {
    PumpInput();
    DispatchScreen(editor);
  });
  EXPECT_EQ(ScreenState, Editor) << "the failed save keeps the player in the editor";
  // Escape is still down but not newly pressed. If holding it counted, this pass would be the
  // second request and would leave with the levels unsaved.
  Captured([&] {
    PumpInput();
    DispatchScreen(editor);
  });
  EXPECT_EQ(ScreenState, Editor) << "Escape still held from that frame";
  SetKeptKey(SDLK_ESCAPE, false);
  // Lets the release be seen, so that the next Escape is a fresh press.
  PumpInput();

  // The folder is gone again: the retry writes the file and leaves.
  fs::remove(FilePath());
  SetKeptKey(SDLK_ESCAPE, true);
  Captured([&] {
    PumpInput();
    DispatchScreen(editor);
  });
  SetKeptKey(SDLK_ESCAPE, false);
  EXPECT_EQ(ScreenState, Menu);
  EXPECT_EQ(ReadWholeFile(FilePath()), Bytes({P(L(0))}));

  // Failing twice: the second request leaves all the same.
  ScreenState = Editor;
  fs::remove(FilePath());
  fs::create_directory(FilePath());
  // The check at the top of the second round shows that the first click failed to save and stayed;
  // the second click then leaves.
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(ScreenState, Editor) << i;
    MouseX = 520;
    MouseY = 420;
    // Pressed anew each round, so each one is a request of its own.
    LeftButton = true;
    Captured([&] {
      PumpInput();
      DispatchScreen(editor);
    });
  }
  EXPECT_EQ(ScreenState, Menu);
  EXPECT_TRUE(editor.saveFailed) << "and the levels wait for the next visit";
}

TEST_F(EditorTest, StateSummaryTellsTheLiveEditor)
{
  Open({L(0), L(1), L(2)}, 1);
  editor.selectedKind = 42;
  Press(SDLK_TAB);
  std::string out;
  // No editor is passed in, so the lines have to come from the one the fixture has just been
  // running. current is counted from 0 here, unlike the number on the screen.
  EditorDumpLines(out);
  EXPECT_EQ(out, "current 1\ncount 3\nselecting 1\nselectedKind 42\n");
}

// What the player sees of a failed save, read back from the big font's glyphs.
// Two games on one folder: levels the other game saved while this editor
// was open are not written over unasked. The first leave says so and stays;
// a second, fresh one writes over them; a quit writes too (there is no next).
TEST_F(EditorTest, LevelsAnotherGameSavedAreWrittenOverOnlyWhenAskedTwice)
{
  Open({L(0)}, 0);
  Paint();
  WriteLevels({L(5), L(6)});
  ScreenState = Editor;
  SetKeptKey(SDLK_ESCAPE, true);
  std::string out = Captured([&] {
    PumpInput();
    DispatchScreen(editor);
  });
  EXPECT_EQ(ScreenState, Editor);
  EXPECT_TRUE(editor.changedOnDisk);
  EXPECT_EQ(out, "Custom levels: not saved, another game changed the file since the editor read it.\n");
  EXPECT_EQ(ReadWholeFile(FilePath()), Bytes({L(5), L(6)}));
  Captured([&] {
    PumpInput();
    DispatchScreen(editor);
  });
  EXPECT_EQ(ScreenState, Editor) << "Escape still held from that frame";
  SetKeptKey(SDLK_ESCAPE, false);
  PumpInput();
  SetKeptKey(SDLK_ESCAPE, true);
  out = Captured([&] {
    PumpInput();
    DispatchScreen(editor);
  });
  SetKeptKey(SDLK_ESCAPE, false);
  EXPECT_EQ(ScreenState, Menu);
  EXPECT_FALSE(editor.changedOnDisk);
  EXPECT_EQ(out, "Custom levels: 1 saved over the levels another game had saved.\n");
  EXPECT_EQ(ReadWholeFile(FilePath()), Bytes({P(L(0))}));

  // What this editor wrote itself is no change: the next save just writes.
  Captured([&] { editor.LoadCustomLevels(); });
  Paint();
  EXPECT_EQ(Captured([&] { editor.SaveCustomLevels(); }), "Custom levels: 1 saved.\n");
  // A quit in the editor saves over another game's levels at once.
  WriteLevels({L(7)});
  EXPECT_EQ(Captured([&] { editor.SaveCustomLevels(true); }),
            "Custom levels: 1 saved over the levels another game had saved.\n");
  EXPECT_EQ(ReadWholeFile(FilePath()), Bytes({P(L(0))}));
}

TEST_F(EditorTest, FailedSaveIsShownOnTheScreen)
{
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  if (!ScreenSurface) {
    ASSERT_TRUE(SDL_WasInit(SDL_INIT_VIDEO) || SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) << SDL_GetError();
    ScreenSurface = SDL_SetVideoMode(640, 480, 32, SDL_SWSURFACE);
    ASSERT_NE(ScreenSurface, nullptr) << SDL_GetError();
  }
  if (!ResourcePack.IsOpen()) {
    ASSERT_TRUE(ResourcePack.Open(BRIXAR_BINARY_DIR "/res/brixar.pak"));
  }
  if (!FontBig.sheet) LoadFonts();
  ASSERT_TRUE(FontBig.sheet);

  auto bigText = [&] {
    std::vector<PlacedGlyph> placed;
    FontBig.placedGlyphs = &placed;
    editor.EditorFrame();
    FontBig.placedGlyphs = nullptr;
    std::string text;
    for (const PlacedGlyph& g : placed)
      for (int ch = 33; ch < 127; ++ch)
        if (FontBig.glyphIndex[ch] == g.glyph && std::strchr(CharSetBig, ch)) {
          text += static_cast<char>(ch);
          break;
        }
    return text;
  };
  Open({L(0), L(1)}, 1);
  EXPECT_EQ(bigText(), "22") << "level 2 of 2";
  editor.saveFailed = true;
  EXPECT_EQ(bigText(), "22LEVELSNOTSAVED!");
  editor.saveFailed = false;
  editor.changedOnDisk = true;
  EXPECT_EQ(bigText(), "22LEVELSCHANGED!");
}

// The editor's HUD says what it shows: its own picture labels the boxes
// LEVEL and LEVELS, the numbers stand in them, and the brick being painted
// has a well of its own; nothing is drawn over the emblem.
TEST_F(EditorTest, HudShowsTheLevelTheCountAndTheBrickClearOfTheEmblem)
{
  if (!OpenGameScreen({ImgBricks, ImgGameBgAnims})) return;
  Open({L(0), L(1), L(2)}, 1);
  editor.selectedKind = 42;

  std::vector<PlacedGlyph> placed;
  FontBig.placedGlyphs = &placed;
  std::vector<Blit> blits;
  {
    BlitWatch watch;
    editor.EditorFrame();
    blits = BlitLog();
  }
  FontBig.placedGlyphs = nullptr;

  // The first blit is the editor's picture, not a level's.
  SurfacePtr picture = LoadImage("editorbg.jpg");
  ASSERT_TRUE(picture);
  ASSERT_FALSE(blits.empty());
  SDL_Surface* drawn = blits[0].image;
  ASSERT_TRUE(drawn && drawn->w == 640 && drawn->h == 480);
  SDL_LockSurface(drawn);
  SDL_LockSurface(picture.get());
  EXPECT_EQ(std::memcmp(drawn->pixels, picture->pixels, static_cast<size_t>(drawn->pitch) * 480), 0);
  SDL_UnlockSurface(picture.get());
  SDL_UnlockSurface(drawn);

  // "2" (this level) in the LEVEL box, "3" (the levels) in the LEVELS box.
  auto inBox = [](const PlacedGlyph& g, const HudRect& box) {
    return g.x >= box.x && g.x + FontBig.GlyphWidth(g.glyph) <= box.x + box.w && g.y >= box.y &&
           g.y < box.y + box.h;
  };
  ASSERT_EQ(placed.size(), 2u);
  EXPECT_EQ(placed[0].glyph, FontBig.glyphIndex['2']);
  EXPECT_TRUE(inBox(placed[0], EditorLevelBox)) << placed[0].x;
  EXPECT_EQ(placed[1].glyph, FontBig.glyphIndex['3']);
  EXPECT_TRUE(inBox(placed[1], EditorCountBox)) << placed[1].x;

  // The brick in its well; no blit but the picture touches the emblem.
  const SDL_Rect emblem = {28, 10, 35, 35};
  int bricksInWell = 0;
  for (size_t i = 1; i < blits.size(); ++i) {
    const Blit& b = blits[i];
    const int w = b.source.w ? b.source.w : b.image->w;
    const int h = b.source.h ? b.source.h : b.image->h;
    EXPECT_FALSE(b.x < emblem.x + emblem.w && b.x + w > emblem.x && b.y < emblem.y + emblem.h &&
                 b.y + h > emblem.y)
        << "blit at " << b.x << "," << b.y;
    if (b.image == Images[ImgBricks].get() && b.y < 60) {
      ++bricksInWell;
      const HudRect& well = EditorBrickWell;
      EXPECT_GE(b.x, well.x + 2);
      EXPECT_LE(b.x + w, well.x + well.w - 2);
      EXPECT_GE(b.y, well.y + 2);
      EXPECT_LE(b.y + h, well.y + well.h - 2);
    }
  }
  EXPECT_EQ(bricksInWell, 1);
  BrixarGame.ReleaseBackground();
}

}  // namespace
