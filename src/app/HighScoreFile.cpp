#include "app/HighScoreFile.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "app/Checksum.h"
#include "app/Globals.h"
#include "app/ReplayHooks.h"

namespace {

// The table as this game last read it from the disk or wrote it there: what
// the game changed since is the difference between it and HighScoreTable.
HighScoreEntry tableOnDisk[HighScoreCount];

int lockDepth = 0;

// The largest player file a stamp reads: the custom levels at their limit
// and more.
constexpr size_t LargestStampedFile = 16u << 20;

size_t NameLength(const HighScoreEntry& entry) { return strnlen(entry.name, sizeof entry.name); }

// Opens a player file for reading without ever blocking on it: anything but
// a regular file is refused. -1 with errno set (ENOENT when there is none).
int OpenRegularFile(const std::string& path)
{
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat info;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    errno = EINVAL;
    return -1;
  }
  return fd;
}

// Reads up to size bytes; the count, or -1.
long ReadUpTo(int fd, uint8_t* out, size_t size)
{
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ::read(fd, out + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  return static_cast<long>(done);
}

// The table on the disk: 1 read (a short file as far as it goes, like the
// start-up read), 0 no file, -1 unreadable.
int ReadTableOnDisk(HighScoreEntry table[HighScoreCount])
{
  uint8_t bytes[HighScoreFileSize] = {};
  const int fd = OpenRegularFile(ScoresFilePath());
  if (fd < 0) return errno == ENOENT ? 0 : -1;
  const long got = ReadUpTo(fd, bytes, sizeof bytes);
  ::close(fd);
  if (got < 0) return -1;
  ScrambleBytes(bytes, static_cast<size_t>(got));
  std::memcpy(table, bytes, sizeof bytes);
  for (int i = 0; i < HighScoreCount; ++i) table[i].name[sizeof table[i].name - 1] = '\0';
  return 1;
}

bool SameTable(const HighScoreEntry* a, const HighScoreEntry* b)
{
  for (int i = 0; i < HighScoreCount; ++i)
    if (!SameEntry(a[i], b[i])) return false;
  return true;
}

bool EndsWith(const std::string& s, const char* tail)
{
  const size_t n = std::strlen(tail);
  return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

// The names replays have had: "score-NN.replay" by rank (older versions) and
// "score-S-level-L-XXXXXXXX.replay" by entry. Nothing else in the folder is
// touched.
bool IsRankReplayName(const std::string& name, int& rank)
{
  if (name.size() != 15 || name.compare(0, 6, "score-") != 0 || !EndsWith(name, ".replay")) return false;
  if (!std::isdigit(static_cast<unsigned char>(name[6])) || !std::isdigit(static_cast<unsigned char>(name[7])))
    return false;
  rank = (name[6] - '0') * 10 + (name[7] - '0');
  return rank >= 1 && rank <= HighScoreCount;
}

bool IsEntryReplayName(const std::string& name)
{
  return name.compare(0, 6, "score-") == 0 && name.find("-level-") != std::string::npos && EndsWith(name, ".replay") &&
         name.find(".tmp-") == std::string::npos && name.find('/') == std::string::npos;
}

std::vector<std::string> ReplayFolderNames()
{
  std::vector<std::string> names;
  DIR* dir = ::opendir((UserDir + "replays").c_str());
  if (!dir) return names;
  while (const dirent* item = ::readdir(dir)) names.emplace_back(item->d_name);
  ::closedir(dir);
  return names;
}

// A plain file or a link (a link is removed, never followed).
bool IsFileOrLink(const std::string& path)
{
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0 && (S_ISREG(info.st_mode) || S_ISLNK(info.st_mode));
}

void RemoveReplay(const std::string& path)
{
  if (::unlink(path.c_str()) != 0 && errno != ENOENT)
    std::printf("Couldn't remove replay '%s': %s\n", path.c_str(), std::strerror(errno));
}

// Every replay in the folder that no entry of the table names goes.
void RemoveOrphanReplays(const HighScoreEntry table[HighScoreCount])
{
  std::set<std::string> kept;
  for (int i = 0; i < HighScoreCount; ++i) kept.insert(TableReplayPath(table, i));
  for (const std::string& name : ReplayFolderNames()) {
    int rank = 0;
    if (!IsEntryReplayName(name) && !IsRankReplayName(name, rank)) continue;
    const std::string path = UserDir + "replays/" + name;
    if (kept.count(path) == 0 && IsFileOrLink(path)) RemoveReplay(path);
  }
}

// Replays named by rank, as older versions kept them, go to the entry they
// belong to: the one at their rank when it has their score and level, else
// another with that score and level (a rank file can have been moved down
// before its table was written), by name when several have. One that
// belongs to none is left for the sweep.
void AdoptRankReplays(const HighScoreEntry table[HighScoreCount])
{
  for (const std::string& name : ReplayFolderNames()) {
    int rank = 0;
    if (!IsRankReplayName(name, rank)) continue;
    const std::string path = UserDir + "replays/" + name;
    int32_t score = 0, level = 0;
    std::string player;
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || !ReplayHookTable.readOutcome ||
        !ReplayHookTable.readOutcome(path, score, level, player))
      continue;
    int best = -1, bestRank = 0;
    for (int i = 0; i < HighScoreCount; ++i) {
      const HighScoreEntry& row = table[i];
      if (row.score != score || row.level != level || ::lstat(TableReplayPath(table, i).c_str(), &info) == 0)
        continue;
      const int fit = i == rank - 1 ? 3 : player == std::string(row.name, NameLength(row)) ? 2 : 1;
      if (fit > bestRank) {
        best = i;
        bestRank = fit;
      }
    }
    if (best < 0) continue;
    const std::string to = TableReplayPath(table, best);
    if (std::rename(path.c_str(), to.c_str()) == 0)
      std::printf("Replay '%s' now kept as '%s'.\n", path.c_str(), to.c_str());
    else
      std::printf("Couldn't move replay '%s': %s\n", path.c_str(), std::strerror(errno));
  }
}

}  // namespace

// ---------------------------------------------------------------- the lock

PlayerFolderLock::PlayerFolderLock()
{
  if (lockDepth++ > 0 || UserDir.empty()) return;
  outermost = true;
  const std::string path = UserDir + "lock";
  // Never through a link, never blocking on a pipe planted at the name; a
  // read-only folder still has a lock when the file is there.
  fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  struct stat info;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    fd = -1;
    return;
  }
  for (int waited = 0;; waited += 10) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return;
    if (errno != EWOULDBLOCK && errno != EINTR) break;
    if (waited >= PlayerLockWaitMs) {
      std::printf("Couldn't lock '%s': another game holds it; writing anyway.\n", path.c_str());
      break;
    }
    ::usleep(10000);
  }
  ::close(fd);
  fd = -1;
}

PlayerFolderLock::~PlayerFolderLock()
{
  --lockDepth;
  if (!outermost || fd < 0) return;
  ::flock(fd, LOCK_UN);
  ::close(fd);
}

// ---------------------------------------------------------------- the table

bool SameEntry(const HighScoreEntry& a, const HighScoreEntry& b)
{
  const size_t n = NameLength(a);
  return a.score == b.score && a.level == b.level && n == NameLength(b) && std::memcmp(a.name, b.name, n) == 0;
}

std::string ReplayFilePath(const HighScoreEntry& entry, int occurrence)
{
  const uint32_t crc = Crc32(reinterpret_cast<const uint8_t*>(entry.name), NameLength(entry));
  char name[112];
  char count[16] = "";
  if (occurrence > 1) std::snprintf(count, sizeof count, "-%d", occurrence);
  std::snprintf(name, sizeof name, "replays/score-%ld-level-%lld-%08x%s.replay", static_cast<long>(entry.score),
                static_cast<long long>(entry.level) + 1, static_cast<unsigned>(crc), count);
  return UserDir + name;
}

std::string TableReplayPath(const HighScoreEntry table[HighScoreCount], int entry)
{
  // A new entry goes below every equal one, so the count of equal entries
  // above one stays as it was when its replay was written.
  int occurrence = 1;
  for (int i = 0; i < entry; ++i) occurrence += SameEntry(table[i], table[entry]) ? 1 : 0;
  return ReplayFilePath(table[entry], occurrence);
}

std::string EntryReplayPath(int entry)
{
  if (entry < 0 || entry >= HighScoreCount || UserDir.empty()) return std::string();
  return TableReplayPath(HighScoreTable, entry);
}

void NoteHighScoresOnDisk() { std::memcpy(tableOnDisk, HighScoreTable, sizeof tableOnDisk); }

void MergeHighScores(const HighScoreEntry disk[HighScoreCount], const HighScoreEntry base[HighScoreCount],
                     const HighScoreEntry mine[HighScoreCount], HighScoreEntry out[HighScoreCount])
{
  // Pair the rows both tables hold; the rest of base was removed (dropped
  // off, or renamed), the rest of mine added.
  bool paired[HighScoreCount] = {};
  std::vector<HighScoreEntry> removed, added;
  for (int b = 0; b < HighScoreCount; ++b) {
    int m = 0;
    while (m < HighScoreCount && (paired[m] || !SameEntry(base[b], mine[m]))) ++m;
    if (m < HighScoreCount)
      paired[m] = true;
    else
      removed.push_back(base[b]);
  }
  for (int m = 0; m < HighScoreCount; ++m)
    if (!paired[m]) added.push_back(mine[m]);

  std::vector<HighScoreEntry> rows(disk, disk + HighScoreCount);
  for (const HighScoreEntry& gone : removed) {
    for (size_t i = rows.size(); i-- > 0;) {
      if (SameEntry(rows[i], gone)) {
        rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(i));
        break;
      }
    }
  }
  // As a new score enters the table: below every entry that is not lower.
  for (const HighScoreEntry& entry : added) {
    size_t i = 0;
    while (i < rows.size() && rows[i].score >= entry.score) ++i;
    rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(i), entry);
  }
  rows.resize(std::max(rows.size(), static_cast<size_t>(HighScoreCount)), HighScoreEntry{});
  for (int i = 0; i < HighScoreCount; ++i) out[i] = rows[static_cast<size_t>(i)];
}

bool SaveHighScores()
{
  MakeDirectories(UserDir);
  PlayerFolderLock lock;

  // Nobody else wrote since this game last read or wrote the table (or it
  // cannot be read at all): it is written as it is in memory.
  HighScoreEntry disk[HighScoreCount];
  HighScoreEntry merged[HighScoreCount];
  if (ReadTableOnDisk(disk) > 0 && !SameTable(disk, tableOnDisk))
    MergeHighScores(disk, tableOnDisk, HighScoreTable, merged);
  else
    std::memcpy(merged, HighScoreTable, sizeof merged);

  // The finished game's replay goes first: a table on the disk never names a
  // game that is not there.
  if (ReplayHookTable.writeKeptReplay) ReplayHookTable.writeKeptReplay(merged);

  uint8_t bytes[HighScoreFileSize];
  std::memcpy(bytes, merged, sizeof bytes);
  ScrambleBytes(bytes, sizeof bytes);
  if (!WriteFileSafely(ScoresFilePath(), bytes, sizeof bytes)) return false;

  // The new entry may have moved (another game's scores came in above it) or
  // gone (they pushed it off the table).
  int newEntry = -1;
  if (NewEntryIndex >= 0 && NewEntryIndex < HighScoreCount) {
    const HighScoreEntry& mineNew = HighScoreTable[NewEntryIndex];
    if (SameEntry(merged[NewEntryIndex], mineNew)) newEntry = NewEntryIndex;
    for (int i = HighScoreCount; newEntry < 0 && i-- > 0;)
      if (SameEntry(merged[i], mineNew)) newEntry = i;
  }
  NewEntryIndex = newEntry;
  std::memcpy(HighScoreTable, merged, sizeof merged);
  std::memcpy(tableOnDisk, merged, sizeof merged);
  RemoveOrphanReplays(merged);
  if (ReplayHookTable.replayFilesChanged) ReplayHookTable.replayFilesChanged();
  return true;
}

void TidyReplayFiles()
{
  if (!PlayerFilesWritable || UserDir.empty()) return;
  PlayerFolderLock lock;
  HighScoreEntry table[HighScoreCount] = {};
  // A table that cannot be read says nothing of which replays are whose.
  if (ReadTableOnDisk(table) < 0) return;
  AdoptRankReplays(table);
  RemoveOrphanReplays(table);
}

// ---------------------------------------------------------------- guarded writes

PlayerFileStamp StampBytes(const void* data, size_t size)
{
  PlayerFileStamp stamp;
  stamp.present = true;
  stamp.size = size;
  stamp.crc = Crc32(static_cast<const uint8_t*>(data), size);
  return stamp;
}

PlayerFileStamp StampPlayerFile(const std::string& path)
{
  PlayerFileStamp stamp;
  const int fd = OpenRegularFile(path);
  // No file, or something that is not one: nothing that a write would lose.
  if (fd < 0) return stamp;
  std::vector<uint8_t> bytes(65536);
  std::vector<uint8_t> all;
  for (long got; (got = ReadUpTo(fd, bytes.data(), bytes.size())) > 0 && all.size() < LargestStampedFile;)
    all.insert(all.end(), bytes.begin(), bytes.begin() + got);
  ::close(fd);
  return StampBytes(all.data(), all.size());
}

GuardedWrite WriteFileUnlessChanged(const std::string& path, const void* data, size_t size, PlayerFileStamp& seen,
                                    bool overwrite)
{
  PlayerFolderLock lock;
  // Only a file with other bytes than were read is another game's work.
  const PlayerFileStamp now = StampPlayerFile(path);
  const bool changed = now.present && now != seen;
  if (changed && !overwrite) return GuardedWrite::Changed;
  if (!WriteFileSafely(path, data, size)) return GuardedWrite::Failed;
  seen = StampBytes(data, size);
  return changed ? GuardedWrite::WrittenOver : GuardedWrite::Written;
}
