/*
 * Fills the two hook tables with lambdas that capture nothing and pass each call on to the global
 * recorder or player. Nothing is recorded or played here; InstallReplayHooks must run before a
 * layer below calls through either table.
 */
#include "replay/GameRecording.h"

#include <string>

#include "app/PlayerFiles.h"
#include "app/ReplayHooks.h"
#include "frontend/MainMenu.h"

// ---------------------------------------------------------------- hooks

void InstallReplayHooks()
{
  ReplayHooks& hooks = ReplayHookTable;
  hooks.watching = [] { return ReplayPlayer.active; };
  hooks.noteEvent = [](const SDL_Event& event) { GameRecorder.NoteEvent(event); };
  hooks.noteAxis = [](int axis, int value) { GameRecorder.NoteAxis(axis, value); };
  hooks.viewerAxis = [](int axis, int value) { ReplayPlayer.ViewerAxis(axis, value); };
  hooks.viewerSeed = [](uint32_t seed) { ReplayPlayer.ViewerSeed(seed); };
  // KeepAs tells whether the recording matched the score, but that answer is dropped here, so the
  // caller of keepGame never learns of a mismatch.
  hooks.keepGame = [](int entry, int32_t score, int32_t level) { GameRecorder.KeepAs(entry, score, level); };
  hooks.writeKeptReplay = [](const HighScoreEntry table[HighScoreCount]) { GameRecorder.WriteKeptReplay(table); };
  hooks.replayFilesChanged = [] { ReplayPlayer.ReplayFilesChanged(); };
  // Decodes the complete file with every check; the three outputs are written only on success, and
  // the reason for a refusal is dropped.
  hooks.readOutcome = [](const std::string& path, int32_t& score, int32_t& level, std::string& name) {
    ReplayFile replay;
    std::string why;
    if (!ReadReplayFile(path, replay, why)) return false;
    score = replay.score;
    level = replay.level;
    name = replay.name;
    return true;
  };

  TableReplayHooks& table = TableReplayHookTable;
  table.rename = [](int entry, const char* name) { GameRecorder.Rename(entry, name); };
  table.entryHasReplay = [](int entry) { return ReplayPlayer.EntryHasReplay(entry); };
  table.request = [](int entry) { ReplayPlayer.Request(entry); };
  table.refusal = [](uint32_t& time) {
    time = ReplayPlayer.refusalTime;
    return ReplayPlayer.refusal;
  };
}
