// The player's files in UserDir: settings, high scores and the saved game.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct HighScoreEntry {
  char name[100];
  int32_t level;
  int32_t score;
};
static_assert(sizeof(HighScoreEntry) == 108, "high-score entry is a 108-byte record");

extern HighScoreEntry HighScoreTable[10];
extern int32_t NewEntryIndex;

struct SaveHeader {
  char magic[4];  // "ZUPH"
  int32_t reserved1;
  int32_t level;
  int32_t score;
  int32_t lives;
  int32_t pointsToNextLife;
  int32_t levelKind;
  int32_t levelTimer;
  int32_t ballsLost;
  int32_t brickCount;
  int32_t stackCount;
  int32_t reserved2;
};
static_assert(sizeof(SaveHeader) == 48, "saved-game header is 48 bytes");

constexpr size_t SaveBrickRecordSize = 48;

void ScrambleBytes(uint8_t* buffer, size_t length);

void LoadPlayerFiles();
void SavePlayerFiles();
void InsertHighScore(int32_t score, int32_t level);

// Saved game: the header, raw 48-byte brick records and the bonus stack.
struct SavedGame {
  SaveHeader header{};
  std::vector<std::array<uint8_t, SaveBrickRecordSize>> bricks;
  std::vector<int32_t> stack;
};

// Writes the saved game safely (temporary file, then rename); false on failure.
bool WriteSavedGame(const std::string& path, const SavedGame& game);
// Reads and validates; false when there is no usable saved game. With
// readStack false the stack entries are left unread.
bool ReadSavedGame(const std::string& path, SavedGame& game, bool readStack);
// Header only, for the new-game dialog's summary.
bool ReadSavedGameHeader(const std::string& path, SaveHeader& header);

// Writes a whole file through a temporary file in the same directory and a
// rename, so a crash never leaves a half-written file. Prints the
// "error (%d) - %s" line on failure.
bool WriteFileSafely(const std::string& path, const void* data, size_t size);
