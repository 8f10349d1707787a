#include "replay/GameRecorder.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/FileAccess.h"
#include "app/Globals.h"
#include "app/HighScoreFile.h"
#include "app/Platform.h"
#include "app/Script.h"
#include "replay/ReplayPlayer.h"
#include "replay/ReplayStart.h"

CGameRecorder GameRecorder;

namespace {

// Reads a whole player file, up to a limit: 1 read, 0 absent, -1 too large
// or unreadable.
int ReadPlayerFile(const std::string& path, std::vector<uint8_t>& out, size_t limit)
{
  out.clear();
  std::FILE* file = OpenPlayerFileForReading(path);
  if (!file) return errno == ENOENT ? 0 : -1;
  int result = 1;
  uint8_t chunk[65536];
  for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;) {
    if (out.size() + got > limit) {
      result = -1;
      break;
    }
    out.insert(out.end(), chunk, chunk + got);
  }
  if (std::ferror(file)) result = -1;
  std::fclose(file);
  if (result < 0) out.clear();
  return result;
}

}  // namespace

// ---------------------------------------------------------------- recording

CGameRecorder::CGameRecorder()
{
  // About two bytes a frame while the mouse moves: this holds some minutes
  // before the first growth.
  replay.body.reserve(256 * 1024);
}

CGameRecorder::~CGameRecorder() = default;

uint32_t CGameRecorder::Begin(int choice)
{
  recording = false;
  finished = false;
  tooLong = false;
  // The last game's replay is kept no longer: its buffers are this game's now.
  keeping = false;
  // Games are kept only where the player's files are written; a replay
  // being watched is not recorded again.
  if (!PlayerFilesWritable || ReplayPlayer.active || choice < ReplayNewGame || choice > ReplayCustomGame)
    return 0;

  uint32_t skipped = 0;
  const uint32_t now = GetTicks();
  const uint32_t earliest = objectsTicks + CleanStartGapMs;
  if (ClockLater(earliest, now)) {
    skipped = earliest - now;
    SkipClockAhead(skipped);
    // A recorded session moves its clock on at the same place.
    Recorder.NoteSkip(skipped);
  }

  replay.choice = choice;
  replay.score = 0;
  replay.level = 0;
  replay.endFrame = 0;
  replay.name = "Anonymous";
  replay.patternsCrc = 0;
  CaptureReplayStart(replay.start);
  // The files a continued or custom game reads go with it.
  replay.hasSave = false;
  replay.hasCustomLevels = false;
  replay.save.clear();
  replay.customLevels.clear();
  if (choice == ReplayContinuedGame) {
    int read = ReadPlayerFile(SavedGamePath(), replay.save, MaxReplayFileBytes);
    replay.hasSave = read > 0;
    tooLong = tooLong || read < 0;
  }
  if (choice != ReplayNewGame) {
    int read = ReadPlayerFile(UserDir + "customlevels", replay.customLevels, MaxReplayFileBytes);
    replay.hasCustomLevels = read > 0;
    tooLong = tooLong || read < 0;
  }
  if (tooLong) {
    std::printf("This game will have no replay: its files are too large to keep.\n");
    return skipped;
  }
  writer.Start(replay.body, replay.start.mouseX, replay.start.mouseY);
  frame = 0;
  lastTicks = GetTicks();
  recording = true;
  return skipped;
}

void CGameRecorder::Cancel()
{
  recording = false;
  finished = false;
}

void CGameRecorder::StartFrame()
{
  if (!recording) return;
  ++frame;
  const uint32_t now = GetTicks();
  writer.Step(frame, now - lastTicks);
  lastTicks = now;
  if (replay.body.size() > MaxReplayBody) {
    // Hours of play: the game goes on, but it will have no replay.
    std::printf("This game will have no replay: it has grown too long to keep.\n");
    recording = false;
    tooLong = true;
    replay.body.clear();
  }
}

void CGameRecorder::NoteEvent(const SDL_Event& event)
{
  if (recording) writer.Event(frame, event);
}

void CGameRecorder::NoteAxis(int axis, int value)
{
  if (axis < 0 || axis > 1) return;
  axes[axis] = value;
  if (recording) writer.Axis(frame, axis, value);
}

void CGameRecorder::NoteObjectsRan() { objectsTicks = GetTicks(); }

void CGameRecorder::Finish(int32_t score, int32_t level)
{
  if (!recording) return;
  writer.End(frame);
  replay.score = score;
  replay.level = level;
  replay.endFrame = frame;
  replay.patternsCrc = PatternsCrc();
  recording = false;
  finished = true;
}

bool CGameRecorder::KeepAs(int entry, int32_t score, int32_t level)
{
  if (!finished || replay.score != score || replay.level != level || entry < 0 || entry >= HighScoreCount)
    return false;
  keeping = true;
  keptRow = HighScoreTable[entry];
  replay.name = std::string(keptRow.name, strnlen(keptRow.name, sizeof keptRow.name));
  return true;
}

void CGameRecorder::Rename(int entry, const char* name)
{
  if (!keeping || entry < 0 || entry >= HighScoreCount || !name) return;
  // Only the kept game's own entry: the one being named, with its score.
  const HighScoreEntry& row = HighScoreTable[entry];
  if (entry != NewEntryIndex || row.score != keptRow.score || row.level != keptRow.level) return;
  std::memset(keptRow.name, 0, sizeof keptRow.name);
  std::memcpy(keptRow.name, name, strnlen(name, MaxNameLength));
  replay.name = std::string(keptRow.name, strnlen(keptRow.name, sizeof keptRow.name));
}

void CGameRecorder::WriteKeptReplay(const HighScoreEntry table[HighScoreCount])
{
  if (!keeping) return;
  // The lowest of equal entries is the newest: this game's.
  int row = -1;
  for (int i = 0; i < HighScoreCount; ++i)
    if (SameEntry(table[i], keptRow)) row = i;
  // Pushed off the table by better scores: nothing to keep.
  if (row < 0) return;
  // A replay already there is never written over: it is this game's from an
  // earlier write.
  const std::string path = TableReplayPath(table, row);
  struct stat info;
  if (::lstat(path.c_str(), &info) == 0) return;
  MakeDirectories(UserDir + "replays");
  const std::vector<uint8_t> bytes = EncodeReplay(replay);
  WriteFileSafely(path, bytes.data(), bytes.size());
}

