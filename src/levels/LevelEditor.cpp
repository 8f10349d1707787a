// The level editor: the player's own levels, painted brick by brick on the
// playfield's grid and kept in the custom levels file that the custom-levels
// game plays.
#include "levels/LevelEditor.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "app/FileAccess.h"
#include "app/Globals.h"
#include "app/Input.h"
#include "app/PlayerFiles.h"
#include "app/Script.h"
#include "frontend/MenuWidgets.h"
#include "game/BrixarGame.h"
#include "game/HudLayout.h"
#include "media/MyString.h"
#include "media/Video.h"

namespace {

constexpr int GridX = 50;
constexpr int GridY = 100;
constexpr int CellW = 20;
constexpr int CellH = 30;

constexpr int PaletteX = 220;
constexpr int PaletteY = 105;
constexpr int PaletteColumns = 10;
constexpr int PaletteRows = 9;
constexpr int KindCount = 90;

constexpr int PreviousIcon = 8;
constexpr int NextIcon = 9;

const char* const HelpText =
    "<Arrows> - roll the level.\n"
    "<Page Up> / <Page Down> - change level.\n"
    "<Tab> - edit mode / selection mode.\n"
    "<Delete> - clear the level.\n"
    "<Ctrl> + <Delete> - delete this level.\n"
    "<Ctrl> + <Insert> - insert an empty level.\n"
    "<Esc> - save and return to the menu.\n"
    "NOTE: There is no undo.";

const char* const SaveFailedText =
    "The custom levels file could not be written.\n"
    "Leave again to try once more; if that fails too,\n"
    "the editor keeps the levels until you quit.";

const char* const ChangedOnDiskText =
    "Another game saved the custom levels\n"
    "since this editor opened them, and\n"
    "they are kept. Leave again to save\n"
    "yours over them.";

// The record the frame loop owns, for the state summary; after the loop has
// ended the summary shows what it held last.
const LevelEditor* liveEditor = nullptr;
struct EditorSnapshot {
  bool seen = false;
  int current = 0;
  int count = 0;
  bool selecting = false;
  int selectedKind = 1;
} lastEditor;

void TakeSnapshot(const LevelEditor& e)
{
  lastEditor = {true, e.current, e.count, e.selecting, e.selectedKind};
}

bool WentDown(int key) { return IsKeyDown(key) && IsKeyChanged(key); }

bool CtrlHeld() { return (ModState & (KMOD_LCTRL | KMOD_RCTRL)) != 0; }

uint8_t& Cell(LevelGrid& grid, int c, int r) { return grid[c * FieldRows + r]; }

void DrawTransp(int x, int y, int w, int h)
{
  SDL_Rect source;
  MakeRect(source, 0, 0, w, h);
  DrawSprite(x, y, Images[ImgTransp].get(), &source);
}

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// The whole records of the file, at most MaxCustomLevels of them; an empty
// buffer when there is no file or not one whole record can be read from it.
std::vector<uint8_t> ReadLevelsFile(const std::string& path)
{
  std::vector<uint8_t> data;
  // Only a plain file: a folder has no records, and a pipe would stall the game.
  std::unique_ptr<std::FILE, FileCloser> file(OpenPlayerFileForReading(path));
  if (!file) return data;
  long size = -1;
  if (std::fseek(file.get(), 0, SEEK_END) == 0) size = std::ftell(file.get());
  if (size < FieldCells || std::fseek(file.get(), 0, SEEK_SET) != 0) return data;
  long records = size / FieldCells;
  if (records > MaxCustomLevels) {
    // Like a trailing partial record, what lies past the limit is gone after the next save.
    std::printf("Custom levels: the file holds %ld levels, only the first %d are read.\n", records,
                MaxCustomLevels);
    records = MaxCustomLevels;
  }
  data.resize(static_cast<size_t>(records) * FieldCells);
  size_t got = std::fread(data.data(), 1, data.size(), file.get());
  // A file cut short since it was measured keeps the records that did arrive.
  data.resize(got / FieldCells * FieldCells);
  return data;
}

}  // namespace

std::string CustomLevelsPath() { return UserDir + "customlevels"; }

LevelEditor::LevelEditor() { liveEditor = this; }

LevelEditor::~LevelEditor()
{
  if (liveEditor != this) return;
  TakeSnapshot(*this);
  liveEditor = nullptr;
}

void LevelEditor::LoadCustomLevels()
{
  if (saveFailed && !levels.empty()) {
    // The file still holds the old levels: these are the player's only copy
    // of the last session's work, so they are not read over.
    std::printf("Custom levels: %d kept, not saved yet.\n", count);
    return;
  }
  levels = ReadLevelsFile(CustomLevelsPath());
  loadedStamp = StampPlayerFile(CustomLevelsPath());
  changedOnDisk = false;
  count = static_cast<int>(levels.size() / FieldCells);
  if (count == 0) {
    levels.assign(FieldCells, 0);
    count = 1;
  }
  if (current < 0) current = 0;
  current %= count;
  std::memcpy(grid, &levels[static_cast<size_t>(current) * FieldCells], FieldCells);
  std::printf("Custom levels: %d loaded.\n", count);
}

void LevelEditor::SaveCustomLevels(bool ending)
{
  // Never loaded: there is nothing of the player's here, and writing would
  // wipe the file.
  if (levels.empty()) return;
  std::memcpy(&levels[static_cast<size_t>(current) * FieldCells], grid, FieldCells);
  if (!PlayerFilesWritable) {
    std::printf("Custom levels: %d kept; this run leaves the player's files alone.\n", count);
    saveFailed = false;
    return;
  }
  MakeDirectories(UserDir);
  // Another game's levels are written over only when the player was told and
  // saves again. The safe write has printed the error line when it fails.
  const GuardedWrite result =
      WriteFileUnlessChanged(CustomLevelsPath(), levels.data(), levels.size(), loadedStamp, changedOnDisk || ending);
  saveFailed = result == GuardedWrite::Failed;
  changedOnDisk = result == GuardedWrite::Changed;
  if (changedOnDisk) std::printf("Custom levels: not saved, another game changed the file since the editor read it.\n");
  if (result == GuardedWrite::WrittenOver)
    std::printf("Custom levels: %d saved over the levels another game had saved.\n", count);
  if (result == GuardedWrite::Written) std::printf("Custom levels: %d saved.\n", count);
}

void LevelEditor::EditorFrame()
{
  SetMenuPointer(true);
  BrixarGame.DrawEditorBackground();

  for (int c = 0; c < FieldColumns; ++c)
    for (int r = 0; r < FieldRows; ++r) DrawBrickIcon(GridX + CellW * c, GridY + CellH * r, Cell(grid, c, r));

  // The HUD of the editor's picture: this level, and how many there are.
  FontBig.SetTextBox(EditorLevelBox.x, 0, EditorLevelBox.w, 480);
  FontBig.DrawNumber(current + 1, 0, 19, AlignCentre);
  FontBig.SetTextBox(EditorCountBox.x, 0, EditorCountBox.w, 480);
  FontBig.DrawNumber(count, 0, 19, AlignCentre);
  FontBig.SetTextBox(0, 0, 640, 480);

  if (WentDown(SDLK_TAB)) selecting = !selecting;

  // Records exist only once the file has been loaded.
  const bool loaded = levels.size() >= static_cast<size_t>(count) * FieldCells && count > 0;
  auto store = [this] { std::memcpy(&levels[static_cast<size_t>(current) * FieldCells], grid, FieldCells); };
  auto fetch = [this] { std::memcpy(grid, &levels[static_cast<size_t>(current) * FieldCells], FieldCells); };

  if (selecting) {
    DimScreen();
    for (int k = 1; k <= KindCount; ++k)
      DrawBrickIcon(PaletteX + CellW * ((k - 1) % PaletteColumns), PaletteY + CellH * ((k - 1) / PaletteColumns), k);
    // The divisions truncate towards zero, so a pointer up to one cell left
    // of or above the palette still picks from its first column or row.
    int c = (MouseX - PaletteX) / CellW;
    int r = (MouseY - PaletteY) / CellH;
    if (c >= 0 && c < PaletteColumns && r >= 0 && r < PaletteRows) {
      DrawTransp(PaletteX + CellW * c, PaletteY + CellH * r, CellW, CellH);
      if (LeftButton) {
        LeftButton = false;
        selectedKind = c + PaletteColumns * r + 1;
        selecting = false;
      }
    }
  } else {
    // The same truncation: the strip just left of and above the grid paints
    // its first column and row.
    int c = (MouseX - GridX) / CellW;
    int r = (MouseY - GridY) / CellH;
    if (c >= 0 && c < FieldColumns && r >= 0 && r < FieldRows) {
      DrawTransp(GridX + CellW * c, GridY + CellH * r, CellW, CellH);
      // The buttons stay set, so dragging paints or erases a trail.
      if (LeftButton) Cell(grid, c, r) = static_cast<uint8_t>(selectedKind);
      if (RightButton) Cell(grid, c, r) = 0;
    }

    for (int y = 100; y <= 400; y += 30) {
      DrawTransp(315, y, 160, 30);
      DrawTransp(475, y, 160, 30);
    }
    FontSmall.DrawText(325, 115, HelpText, AlignLeft);

    // Delete clears the level with or without Ctrl: Ctrl+Delete below then
    // removes the record as well.
    if (WentDown(SDLK_DELETE)) std::memset(grid, 0, sizeof grid);

    bool overPrevious = MenuButton(330, 410, PreviousIcon);
    if (loaded && ((overPrevious && LeftButton) || WentDown(SDLK_PAGEUP)) && current > 0) {
      LeftButton = false;
      store();
      --current;
      fetch();
    }

    bool overNext = MenuButton(400, 410, NextIcon);
    if (loaded && ((overNext && LeftButton) || WentDown(SDLK_PAGEDOWN))) {
      LeftButton = false;
      store();
      // Past the last level a new empty one is added, unless the file is full.
      if (current == count - 1 && count < MaxCustomLevels) {
        levels.resize(levels.size() + FieldCells, 0);
        ++count;
      }
      if (current < count - 1) ++current;
      fetch();
    }

    // Rolling: each column holds its rows in order, and the columns follow
    // one another, so a roll is a rotation of a column or of the whole grid.
    if (WentDown(SDLK_UP))
      for (int c = 0; c < FieldColumns; ++c) std::rotate(&Cell(grid, c, 0), &Cell(grid, c, 1), &Cell(grid, c, 0) + FieldRows);
    if (WentDown(SDLK_DOWN))
      for (int c = 0; c < FieldColumns; ++c)
        std::rotate(&Cell(grid, c, 0), &Cell(grid, c, FieldRows - 1), &Cell(grid, c, 0) + FieldRows);
    if (WentDown(SDLK_LEFT)) std::rotate(grid, grid + FieldRows, grid + FieldCells);
    if (WentDown(SDLK_RIGHT)) std::rotate(grid, grid + FieldCells - FieldRows, grid + FieldCells);

    if (loaded && CtrlHeld()) {
      if (WentDown(SDLK_DELETE) && count > 1) {
        // The working grid's changes go with the deleted level.
        const auto at = levels.begin() + static_cast<std::ptrdiff_t>(current) * FieldCells;
        levels.erase(at, at + FieldCells);
        --count;
        current = std::min(current, count - 1);
        fetch();
      }
      if (WentDown(SDLK_INSERT) && count < MaxCustomLevels) {
        // The level being edited keeps its changes: it moves up one place as it is now.
        store();
        const auto at = levels.begin() + static_cast<std::ptrdiff_t>(current) * FieldCells;
        levels.insert(at, FieldCells, 0);
        ++count;
        std::memset(grid, 0, sizeof grid);
      }
    }
  }

  DrawBrickIcon(EditorBrickX, EditorBrickY, selectedKind);

  // Under the help text, in either mode: a failed save must not go unseen.
  if (changedOnDisk) {
    DrawTransp(315, 250, 160, 90);
    DrawTransp(475, 250, 160, 90);
    FontBig.SetTextBox(315, 0, 320, 480);
    FontBig.DrawText(0, 262, "LEVELS CHANGED!", AlignCentre);
    FontBig.SetTextBox(0, 0, 640, 480);
    FontSmall.DrawText(325, 292, ChangedOnDiskText, AlignLeft);
  } else if (saveFailed) {
    DrawTransp(315, 250, 160, 90);
    DrawTransp(475, 250, 160, 90);
    FontBig.SetTextBox(315, 0, 320, 480);
    FontBig.DrawText(0, 262, "LEVELS NOT SAVED!", AlignCentre);
    FontBig.SetTextBox(0, 0, 640, 480);
    FontSmall.DrawText(325, 292, SaveFailedText, AlignLeft);
  }
}

void EditorDumpLines(std::string& out)
{
  if (liveEditor) TakeSnapshot(*liveEditor);
  // No editor has existed yet in this run: nothing to tell.
  if (!lastEditor.seen) return;
  DumpLine(out, "current", static_cast<long long>(lastEditor.current));
  DumpLine(out, "count", static_cast<long long>(lastEditor.count));
  DumpLine(out, "selecting", static_cast<long long>(lastEditor.selecting));
  DumpLine(out, "selectedKind", static_cast<long long>(lastEditor.selectedKind));
}
