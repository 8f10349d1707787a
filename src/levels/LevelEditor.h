// The level editor's record, owned by the frame loop: the player's custom
// levels in memory and the working copy of the level on the screen.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/HighScoreFile.h"
#include "levels/GenerateLevel.h"

// The most levels the editor reads from the file or grows it to. Far more
// than anyone designs by hand; it keeps a damaged file of gigabytes from
// being read into memory.
constexpr int MaxCustomLevels = 9999;

struct LevelEditor {
  LevelEditor();
  ~LevelEditor();
  // The state summary reads the live record through a pointer.
  LevelEditor(const LevelEditor&) = delete;
  LevelEditor& operator=(const LevelEditor&) = delete;

  // Reads the custom levels file into levels (one empty level when there is
  // none) and opens level current of it.
  void LoadCustomLevels();
  // One frame of the editor screen.
  void EditorFrame();
  // Stores the working grid and writes the file; on failure the levels stay
  // here and saveFailed is set. When another game saved the file since it
  // was loaded, nothing is written and changedOnDisk is set: the next save
  // writes over it (so does one when the run ends, which has no next).
  void SaveCustomLevels(bool ending = false);

  std::vector<uint8_t> levels;  // count records of 143 bytes; empty until the first load
  int current = 0;              // the level being edited, kept between visits
  int count = 0;                // records in levels; at least 1 after a load
  bool selecting = false;       // brick palette shown (selection mode)
  int selectedKind = 1;         // kind painted by the left button
  LevelGrid grid = {};          // working copy of level current
  // The last save could not write the file: the editor says so on screen and
  // keeps these levels, even over the next visit, until a save succeeds.
  bool saveFailed = false;
  // The file as it was loaded (or last saved), and whether the last save
  // found it changed by another game and left it alone.
  PlayerFileStamp loadedStamp;
  bool changedOnDisk = false;
};

// UserDir + "customlevels".
std::string CustomLevelsPath();

// The editor's lines of the state summary (registered by the shell).
void EditorDumpLines(std::string& out);
