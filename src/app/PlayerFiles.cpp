#include "app/PlayerFiles.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/Comforts.h"
#include "app/FileAccess.h"
#include "app/Globals.h"
#include "app/HighScoreFile.h"
#include "app/ReplayHooks.h"

HighScoreEntry HighScoreTable[10];
int32_t NewEntryIndex = -1;
bool PlayerFilesWritable = true;
bool ScoresNotSaved = false;
ScoreTableHooks ScoreTableHookTable;

namespace {

// The scrambler's constants: a key that starts at a fixed seed in every block
// and grows by a fixed step, XORed together with a fixed mask.
constexpr uint8_t ScrambleSeed = 0x3B;
constexpr uint8_t ScrambleStep = 0x65;
constexpr uint8_t ScrambleMask = 0xC9;

constexpr char SaveMagic[4] = {'Z', 'U', 'P', 'H'};

// The system's error and the file it happened to.
void PrintErrorLine(int error, const std::string& path)
{
  std::printf("error (%d) - %s: '%s'\n", error, std::strerror(error), path.c_str());
  std::fflush(stdout);
}

int32_t GetInt32(const uint8_t* p)
{
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                              static_cast<uint32_t>(p[2]) << 16 |
                              static_cast<uint32_t>(p[3]) << 24);
}

void PutInt32(uint8_t* p, int32_t value)
{
  uint32_t v = static_cast<uint32_t>(value);
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
  p[3] = static_cast<uint8_t>(v >> 24);
}

// Reads up to size bytes of a file; the count read, or -1 when it cannot be
// opened or read, which has then been reported.
long ReadFilePrefix(const std::string& path, uint8_t* out, size_t size)
{
  bool refused = false;
  std::FILE* file = OpenPlayerFileForReading(path, &refused);
  if (!file) {
    if (!refused) PrintErrorLine(errno, path);
    return -1;
  }
  size_t got = std::fread(out, 1, size, file);
  // A file that opens but cannot be read (a folder, an I/O error) counts as unreadable.
  int error = std::ferror(file) ? errno : 0;
  std::fclose(file);
  if (error != 0) {
    PrintErrorLine(error, path);
    return -1;
  }
  return static_cast<long>(got);
}

void EncodeHeader(const SaveHeader& header, uint8_t* out)
{
  std::memcpy(out, header.magic, 4);
  const int32_t fields[11] = {header.levelSet,  header.level,      header.score,
                              header.lives,      header.pointsToNextLife,
                              header.levelKind,  header.levelTimer, header.ballsLost,
                              header.brickCount, header.stackCount, header.reserved2};
  for (int i = 0; i < 11; ++i) PutInt32(out + 4 + 4 * i, fields[i]);
}

void DecodeHeader(const uint8_t* in, SaveHeader& header)
{
  std::memcpy(header.magic, in, 4);
  int32_t* fields[11] = {&header.levelSet,  &header.level,      &header.score,
                         &header.lives,      &header.pointsToNextLife,
                         &header.levelKind,  &header.levelTimer, &header.ballsLost,
                         &header.brickCount, &header.stackCount, &header.reserved2};
  for (int i = 0; i < 11; ++i) *fields[i] = GetInt32(in + 4 + 4 * i);
}

}  // namespace

void ScrambleBytes(uint8_t* buffer, size_t length)
{
  uint8_t key = ScrambleSeed;
  for (size_t i = 0; i < length; ++i) {
    buffer[i] ^= key ^ ScrambleMask;
    key = static_cast<uint8_t>(key + ScrambleStep);
  }
}

std::string SettingsFilePath() { return UserDir + "config"; }
std::string ScoresFilePath() { return UserDir + "scores"; }
std::string SavedGamePath() { return UserDir + "save"; }

void MakeDirectories(const std::string& path)
{
  for (size_t i = 1; i < path.size(); ++i) {
    if (path[i] == '/' || path[i] == '\\') ::mkdir(path.substr(0, i).c_str(), 0755);
  }
  if (!path.empty()) ::mkdir(path.c_str(), 0755);
}

// ---------------------------------------------------------------- settings

namespace {

struct SettingsField {
  size_t offset;
  size_t size;  // 4: int32, 1: flag byte
  int32_t* number;
  bool* flag;
};

// The record in file order.
const SettingsField SettingsFields[] = {
    {0, 4, &MusicVolume, nullptr},  {4, 4, &SoundVolume, nullptr},
    {8, 1, nullptr, &Fullscreen},   {9, 1, nullptr, &UseOpenGL},
    {10, 4, &DepthIndex, nullptr},  {14, 1, nullptr, &ShowFps},
    {15, 1, nullptr, &TutorialHints}, {16, 1, nullptr, &AutoUseBonuses},
};

}  // namespace

void EncodeSettings(uint8_t out[SettingsFileSize])
{
  for (const SettingsField& field : SettingsFields) {
    if (field.number)
      PutInt32(out + field.offset, *field.number);
    else
      out[field.offset] = *field.flag ? 1 : 0;
  }
}

void DecodeSettings(const uint8_t* data, size_t length)
{
  for (const SettingsField& field : SettingsFields) {
    if (field.offset + field.size > length) break;
    if (field.number)
      *field.number = GetInt32(data + field.offset);
    else
      *field.flag = data[field.offset] != 0;
  }
  // A damaged file must not put an impossible volume on the options screen
  // (nothing else clamps them when there is no audio device), nor a depth
  // the video code cannot index.
  auto clamp = [](int32_t& v, int32_t low, int32_t high) { v = v < low ? low : v > high ? high : v; };
  clamp(SoundVolume, 0, 10);
  clamp(MusicVolume, 0, 10);
  // The same rule as the video code: below 0 is the last depth, others wrap.
  if (DepthIndex < 0) DepthIndex = 4;
  DepthIndex %= 5;
}

// ---------------------------------------------------------------- load and save

namespace {

// The pid of a writer's temporary file "<name>.tmp-<pid>" for one of the
// player's files (in the replays folder: for a replay), or 0 when the name
// is not one.
long TemporaryFileOwner(const char* fileName, bool replaysFolder)
{
  static const char* const PlayerFileNames[] = {"config", "scores", "save", "customlevels", "comforts"};
  const char* mark = std::strstr(fileName, ".tmp-");
  if (!mark) return 0;
  const std::string base(fileName, static_cast<size_t>(mark - fileName));
  bool known = false;
  if (replaysFolder) {
    known = base.size() > 7 && base.compare(base.size() - 7, 7, ".replay") == 0;
  } else {
    for (const char* name : PlayerFileNames) known = known || base == name;
  }
  const char* digits = mark + 5;
  const size_t count = std::strlen(digits);
  if (!known || count == 0 || count > 9 || std::strspn(digits, "0123456789") != count) return 0;
  return std::strtol(digits, nullptr, 10);
}

// A writer killed between creating its temporary file and the rename leaves
// the temporary file behind. One whose process is gone (or that carried this
// process's own pid, since nothing here has written yet) is removed; a file
// of another running game is its own business.
void RemoveStaleTemporaryFiles(const std::string& folder, bool replaysFolder)
{
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  std::vector<std::string> stale;
  while (const dirent* entry = ::readdir(dir)) {
    const long owner = TemporaryFileOwner(entry->d_name, replaysFolder);
    if (owner <= 0) continue;
    const bool gone = ::kill(static_cast<pid_t>(owner), 0) != 0 && errno == ESRCH;
    if (gone || owner == static_cast<long>(::getpid())) stale.push_back(entry->d_name);
  }
  ::closedir(dir);
  for (const std::string& name : stale) {
    const std::string path = folder + name;
    struct stat info;
    // Plain files, and links planted at a writer's name; whatever else
    // carries such a name is not ours.
    if (::lstat(path.c_str(), &info) == 0 && (S_ISREG(info.st_mode) || S_ISLNK(info.st_mode)) &&
        ::unlink(path.c_str()) == 0)
      std::printf("Removed '%s' left by an interrupted write.\n", path.c_str());
  }
}

}  // namespace

void LoadPlayerFiles()
{
  // Whatever cannot be read below, the table in memory stands for the disk's.
  NoteHighScoresOnDisk();
  MakeDirectories(UserDir);
  RemoveStaleTemporaryFiles(UserDir, false);
  RemoveStaleTemporaryFiles(UserDir + "replays/", true);

  uint8_t settings[SettingsFileSize];
  long got = ReadFilePrefix(SettingsFilePath(), settings, sizeof settings);
  if (got >= 0) DecodeSettings(settings, static_cast<size_t>(got));
  LoadComforts();

  uint8_t scores[HighScoreFileSize] = {};
  got = ReadFilePrefix(ScoresFilePath(), scores, sizeof scores);
  if (got < 0) return;
  // The key depends only on the position, so a short file unscrambles as far
  // as it goes; the entries it does not reach stay empty.
  ScrambleBytes(scores, static_cast<size_t>(got));
  std::memcpy(HighScoreTable, scores, sizeof scores);
  for (HighScoreEntry& entry : HighScoreTable) entry.name[sizeof entry.name - 1] = '\0';
  NoteHighScoresOnDisk();
}

void SavePlayerFiles()
{
  MakeDirectories(UserDir);

  uint8_t settings[SettingsFileSize];
  EncodeSettings(settings);
  WriteFileSafely(SettingsFilePath(), settings, sizeof settings);

  // Merged with what other games wrote meanwhile, under the folder's lock.
  ScoresNotSaved = !SaveHighScores();
}

bool WriteFileSafely(const std::string& path, const void* data, size_t size)
{
  const std::string temporary = path + ".tmp-" + std::to_string(::getpid());
  // Our own new file: a link planted at the name is never written through.
  int fd = CreateTemporaryFile(temporary);
  if (fd < 0) {
    PrintErrorLine(errno, path);
    return false;
  }

  int error = 0;
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  size_t done = 0;
  while (done < size && error == 0) {
    ssize_t n = ::write(fd, bytes + done, size - done);
    if (n > 0)
      done += static_cast<size_t>(n);
    else if (n < 0 && errno != EINTR)
      error = errno;
    else if (n == 0)
      error = EIO;
  }
  // The data must be on the disk before the rename makes it the file.
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && std::rename(temporary.c_str(), path.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temporary.c_str());
    PrintErrorLine(error, path);
    return false;
  }

  // Make the rename itself durable; a failure here loses nothing.
  std::string::size_type cut = path.find_last_of('/');
  std::string dir = cut == std::string::npos ? std::string(".") : path.substr(0, cut + 1);
  int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return true;
}

// ---------------------------------------------------------------- high scores

int InsertHighScoreEntry(int32_t score, int32_t level)
{
  int i = 0;
  while (i < HighScoreCount && HighScoreTable[i].score >= score) ++i;
  if (i == HighScoreCount) return -1;

  for (int j = HighScoreCount - 1; j > i; --j) HighScoreTable[j] = HighScoreTable[j - 1];
  HighScoreEntry& entry = HighScoreTable[i];
  std::memset(entry.name, 0, sizeof entry.name);
  std::strcpy(entry.name, "Anonymous");
  entry.level = level;
  entry.score = score;
  NewEntryIndex = i;
  return i;
}

void InsertHighScore(int32_t score, int32_t level)
{
  if (ScoreTableHookTable.openTable) ScoreTableHookTable.openTable();
  // Only a score that made it into the table gets a name typed; otherwise the
  // entry inserted last would be renamed.
  const int entry = InsertHighScoreEntry(score, level);
  if (ScoreTableHookTable.openNameEntry) ScoreTableHookTable.openNameEntry(entry >= 0);
  if (entry < 0 || !PlayerFilesWritable || UserDir.empty()) return;
  // The entry and its game reach the disk at once: a game stopped during
  // the name entry loses neither.
  if (ReplayHookTable.keepGame) ReplayHookTable.keepGame(entry, score, level);
  ScoresNotSaved = !SaveHighScores();
}

// ---------------------------------------------------------------- saved game

bool WriteSavedGame(const std::string& path, const SavedGame& game)
{
  const size_t bricks = game.bricks.size();
  const size_t stack = game.stack.size();
  std::vector<uint8_t> bytes(SaveHeaderSize + bricks * SaveBrickRecordSize +
                             stack * SaveStackEntrySize);

  SaveHeader header = game.header;
  std::memcpy(header.magic, SaveMagic, 4);
  header.levelSet = game.header.levelSet == CustomLevelSet ? CustomLevelSet : InternalLevelSet;
  header.reserved2 = 0;
  header.brickCount = static_cast<int32_t>(bricks);
  header.stackCount = static_cast<int32_t>(stack);

  // Each block is scrambled on its own, so the key restarts at every record.
  uint8_t* p = bytes.data();
  EncodeHeader(header, p);
  ScrambleBytes(p, SaveHeaderSize);
  p += SaveHeaderSize;
  for (const auto& record : game.bricks) {
    std::memcpy(p, record.data(), SaveBrickRecordSize);
    ScrambleBytes(p, SaveBrickRecordSize);
    p += SaveBrickRecordSize;
  }
  for (int32_t kind : game.stack) {
    PutInt32(p, kind);
    ScrambleBytes(p, SaveStackEntrySize);
    p += SaveStackEntrySize;
  }
  return WriteFileSafely(path, bytes.data(), bytes.size());
}

bool ReadSavedGame(const std::string& path, SavedGame& game, bool readStack)
{
  std::FILE* file = OpenPlayerFileForReading(path);
  if (!file) return false;
  long fileSize = -1;
  if (std::fseek(file, 0, SEEK_END) == 0) fileSize = std::ftell(file);
  constexpr long LargestSave = static_cast<long>(SaveHeaderSize + MaxSavedBricks * SaveBrickRecordSize +
                                                 MaxSavedStack * SaveStackEntrySize);
  std::vector<uint8_t> bytes;
  if (fileSize >= static_cast<long>(SaveHeaderSize) && fileSize <= LargestSave &&
      std::fseek(file, 0, SEEK_SET) == 0) {
    bytes.resize(static_cast<size_t>(fileSize));
    if (std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size()) bytes.clear();
  }
  std::fclose(file);
  if (bytes.empty()) return false;

  SaveHeader header;
  uint8_t* p = bytes.data();
  ScrambleBytes(p, SaveHeaderSize);
  DecodeHeader(p, header);
  p += SaveHeaderSize;
  if (std::memcmp(header.magic, SaveMagic, 4) != 0) return false;

  // Nothing in the header is trusted: the counts must be in range and agree
  // with the file's size exactly, and the level must be one the game can start.
  if (header.brickCount < 0 || header.brickCount > MaxSavedBricks) return false;
  if (header.stackCount < 0 || header.stackCount > MaxSavedStack) return false;
  if (bytes.size() != SaveHeaderSize + header.brickCount * SaveBrickRecordSize +
                          header.stackCount * SaveStackEntrySize)
    return false;
  if (header.level < 0 || header.levelKind < -1 || header.levelKind > 1) return false;
  if (header.levelSet != InternalLevelSet && header.levelSet != CustomLevelSet) return false;

  SavedGame result;
  result.header = header;
  result.bricks.resize(static_cast<size_t>(header.brickCount));
  for (auto& record : result.bricks) {
    ScrambleBytes(p, SaveBrickRecordSize);
    std::memcpy(record.data(), p, SaveBrickRecordSize);
    p += SaveBrickRecordSize;
    if (record[BrickRecordKind] > MaxBrickKind) return false;
  }
  // The stack only matters when bonuses are collected; otherwise it stays unread.
  if (readStack) {
    result.stack.reserve(static_cast<size_t>(header.stackCount));
    for (int32_t i = 0; i < header.stackCount; ++i) {
      ScrambleBytes(p, SaveStackEntrySize);
      int32_t kind = GetInt32(p);
      p += SaveStackEntrySize;
      if (kind < 0 || kind > MaxBonusKind) return false;
      result.stack.push_back(kind);
    }
  }
  game = std::move(result);
  return true;
}

bool ReadSavedGameHeader(const std::string& path, SaveHeader& header)
{
  // The stack is always checked, so whether a summary shows does not depend
  // on the collecting option, which the same dialog can change.
  SavedGame game;
  if (!ReadSavedGame(path, game, true)) return false;
  header = game.header;
  return true;
}
