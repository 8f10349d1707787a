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

constexpr int HighScoreCount = 10;
constexpr size_t HighScoreFileSize = HighScoreCount * sizeof(HighScoreEntry);  // 1080
constexpr size_t SettingsFileSize = 17;

extern HighScoreEntry HighScoreTable[10];
// False in a scripted run without --save-files: the game then leaves the
// player's saved game alone too.
extern bool PlayerFilesWritable;
extern int32_t NewEntryIndex;
// Set when the last write of the high-score table failed (a full disk, a
// read-only folder), cleared when one succeeds; the table screen says so.
extern bool ScoresNotSaved;

struct SaveHeader {
  char magic[4];  // "ZUPH"
  int32_t levelSet;  // 0 internal levels, 1 custom levels (older files hold 0)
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

constexpr int32_t InternalLevelSet = 0;
constexpr int32_t CustomLevelSet = 1;

constexpr size_t SaveHeaderSize = 48;
constexpr size_t SaveBrickRecordSize = 48;
constexpr size_t SaveStackEntrySize = 4;

// Where the fields sit in a 48-byte brick record (doubles and int32s
// little-endian, the bytes between them unused).
constexpr size_t BrickRecordX = 0;            // double
constexpr size_t BrickRecordY = 8;            // double
constexpr size_t BrickRecordKind = 16;        // uint8, 0 (destroyed) .. 90
constexpr size_t BrickRecordHits = 20;        // int32
constexpr size_t BrickRecordFlashFrame = 24;  // int32
constexpr size_t BrickRecordFlashColumn = 28; // int32
constexpr size_t BrickRecordMovingDown = 32;  // uint8
constexpr size_t BrickRecordMoveWait = 36;    // int32
constexpr size_t BrickRecordFireTimer = 40;   // int32

// What a saved game may hold: a level has at most one brick per grid cell,
// brick kinds run up to 90, bonus kinds 0..14. The stack has no fixed size,
// but a count beyond this is a damaged file, not a long game.
constexpr int32_t MaxSavedBricks = 13 * 11;
constexpr int32_t MaxSavedStack = 65536;
constexpr int MaxBrickKind = 90;
constexpr int MaxBonusKind = 14;

// XORs a block with a key byte that restarts at every call and a fixed mask:
// the same call scrambles and unscrambles.
void ScrambleBytes(uint8_t* buffer, size_t length);

// UserDir + "config", "scores", "save".
std::string SettingsFilePath();
std::string ScoresFilePath();
std::string SavedGamePath();

// Creates a directory and its parents; failures are ignored.
void MakeDirectories(const std::string& path);

void LoadPlayerFiles();
void SavePlayerFiles();

// The 17-byte settings record from and into the settings globals. A shorter
// record sets only the fields it holds in full; the others keep their values.
// Volumes read back are clamped to 0..10 and the depth index to the depths
// the video code knows.
void EncodeSettings(uint8_t out[SettingsFileSize]);
void DecodeSettings(const uint8_t* data, size_t length);

// Opens the high-score screen and inserts the score; the name entry opens
// only when the score made it into the table. The finished game's replay is
// kept as the new entry's, and both are written at once (HighScoreFile.h).
void InsertHighScore(int32_t score, int32_t level);

// What inserting a score reaches in the screens above it: the high-score
// screen opens before the score goes in, and the name entry after, open only
// when the score made the table. The menus fill these in (InstallMenuHooks,
// called by the shell at start-up).
struct ScoreTableHooks {
  void (*openTable)() = nullptr;
  void (*openNameEntry)(bool open) = nullptr;
};
extern ScoreTableHooks ScoreTableHookTable;
// The table part alone: enters the score below every entry that is not
// strictly lower, as "Anonymous", sets NewEntryIndex and returns the index,
// or -1 (table untouched) when the score does not qualify.
int InsertHighScoreEntry(int32_t score, int32_t level);

// Saved game: the header, raw 48-byte brick records and the bonus stack.
struct SavedGame {
  SaveHeader header{};
  std::vector<std::array<uint8_t, SaveBrickRecordSize>> bricks;
  std::vector<int32_t> stack;
};

// Writes the saved game safely (temporary file, then rename); false on
// failure. The magic, the reserved field and both counts are taken from the
// format and the vectors, not from game.header; the level set is written as
// 0 or 1.
bool WriteSavedGame(const std::string& path, const SavedGame& game);
// Reads and checks; false when there is no usable saved game (missing, short,
// wrong magic, counts that disagree with the file size or are out of range,
// a level below 0, an unknown level kind, a level set other than 0 or 1, a brick kind above 90, a stack entry
// outside 0..14). With readStack false the stack entries are left unread.
bool ReadSavedGame(const std::string& path, SavedGame& game, bool readStack);
// Header only, for the new-game dialog's summary. It runs the same checks as
// ReadSavedGame, the stack always included, so a summary is shown only for a
// game that can be continued with either setting of AutoUseBonuses.
bool ReadSavedGameHeader(const std::string& path, SaveHeader& header);

// Writes a whole file through a temporary file in the same directory and a
// rename, so a crash never leaves a half-written file. The temporary file is
// created new, never through a link planted at its name. Prints the
// "error (%d) - %s: '<path>'" line on failure and leaves the old file as it was.
bool WriteFileSafely(const std::string& path, const void* data, size_t size);
