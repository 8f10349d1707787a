// The high-score table as the disk holds it, shared by every game that runs
// on the player's folder, and the replays kept beside its entries.
//
// A replay is named after the entry it belongs to (its score, level and a
// checksum of its name), never after its rank: entries move without any file
// being renamed, and the table and its replays cannot disagree whatever moment
// a game is stopped at. Writers take the folder's lock, read the table on the
// disk and merge their own changes into it, so two games running at once both
// keep their scores.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "app/PlayerFiles.h"

// Holds the advisory lock (flock) on UserDir + "lock" while it lives. Another
// game holds it only for the moment of a write; one that stopped while
// holding it is waited for a few seconds, then the write goes ahead anyway.
// Nested locks of this process are free: the outermost one holds it.
class PlayerFolderLock {
public:
  PlayerFolderLock();
  ~PlayerFolderLock();
  PlayerFolderLock(const PlayerFolderLock&) = delete;
  PlayerFolderLock& operator=(const PlayerFolderLock&) = delete;

private:
  int fd = -1;
  bool outermost = false;
};

// How long a write waits for another game's lock.
constexpr int PlayerLockWaitMs = 3000;

// The table in memory is what the disk holds (just read, or kept when the
// file could not be read). LoadPlayerFiles calls it.
void NoteHighScoresOnDisk();

// Writes the table: under the lock, the table on the disk is read and this
// game's changes since it last read or wrote it are merged in (best ten kept,
// a new entry below every one that is not lower); the finished game's replay
// is written first, then the table, then the replays that belong to no entry
// are removed. The table in memory becomes the merged one, and NewEntryIndex
// follows the new entry. False (the table in memory kept, the changes kept
// for the next write) when the table could not be written.
bool SaveHighScores();

// At start-up, when the player's files are written: the replays named by
// rank by older versions are taken over by the entries they belong to, and
// every replay that belongs to no entry of the table on the disk is removed.
void TidyReplayFiles();

// An entry's replay: UserDir + "replays/score-S-level-L-XXXXXXXX.replay", S
// its score, L its level as shown (from 1), X the checksum of its name; the
// second and later of equal entries (the same name, score and level) add
// "-2", "-3", ... before ".replay".
std::string ReplayFilePath(const HighScoreEntry& entry, int occurrence = 1);
// The replay of a table's entry 0..9, counted among the equal ones above it.
std::string TableReplayPath(const HighScoreEntry table[HighScoreCount], int entry);
// The same for the game's table ("" outside the table).
std::string EntryReplayPath(int entry);
// Two entries are the same when their names, levels and scores are.
bool SameEntry(const HighScoreEntry& a, const HighScoreEntry& b);

// The three-way merge the table write makes, for the tests: mine and base are
// this game's table now and as the disk held it when the game last read or
// wrote it; the rows mine removed since then are removed from disk, the rows
// it added are added, best ten kept.
void MergeHighScores(const HighScoreEntry disk[HighScoreCount], const HighScoreEntry base[HighScoreCount],
                     const HighScoreEntry mine[HighScoreCount], HighScoreEntry out[HighScoreCount]);

// What a player file held when a screen read it: the custom levels, so that
// the editor never writes silently over levels another game saved since.
struct PlayerFileStamp {
  bool present = false;  // a regular file, read whole
  uint64_t size = 0;
  uint32_t crc = 0;
  bool operator==(const PlayerFileStamp& o) const { return present == o.present && size == o.size && crc == o.crc; }
  bool operator!=(const PlayerFileStamp& o) const { return !(*this == o); }
};
PlayerFileStamp StampPlayerFile(const std::string& path);
PlayerFileStamp StampBytes(const void* data, size_t size);

enum class GuardedWrite {
  Written,      // the file held what was read, or nothing: written
  WrittenOver,  // it had changed and overwrite was given: written over it
  Changed,      // it had changed since `seen`: nothing written
  Failed        // the write failed (the error line printed)
};
// Under the lock: writes the file safely unless it changed since `seen`
// (then only with overwrite): a regular file is there now whose bytes differ
// from those seen. No file, or a folder or pipe at the name, holds nothing a
// write would lose. After a write, `seen` is what was written.
GuardedWrite WriteFileUnlessChanged(const std::string& path, const void* data, size_t size, PlayerFileStamp& seen,
                                    bool overwrite);
