// The replay file: its versions and limits, the record of a game (how it was
// started and ended, the state it started from, the files it read, its
// input), writing it and reading it back with every check.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/Checksum.h"
#include "replay/ReplayStart.h"

// The version of the rules a replay was made with. Any change to the game
// that makes an old replay play differently (a speed, a timer, a formula, the
// order of random draws) must bump it: replays of other versions are refused
// rather than shown going astray. The committed replay in tests/fixtures/
// proves the current rules still play it to its recorded score.
constexpr uint32_t ReplayRulesVersion = 2;

// The layout of the file itself, independent of the rules.
constexpr uint32_t ReplayFormatVersion = 1;

// Limits on what a replay may hold; beyond them a game is not kept.
constexpr size_t MaxReplayBody = 32u << 20;
constexpr size_t MaxReplayFileBytes = 4u << 20;  // a saved game or the custom levels
constexpr size_t MaxReplaySize = MaxReplayBody + 2 * MaxReplayFileBytes + 65536;

// The longest player's name and level banner a replay keeps.
constexpr size_t MaxNameLength = 99;
constexpr size_t MaxBannerLength = 200;

// How a game was started from the menu (the MenuChoice values).
constexpr int32_t ReplayNewGame = 1;
constexpr int32_t ReplayContinuedGame = 2;
constexpr int32_t ReplayCustomGame = 3;

struct ReplayFile {
  int32_t choice = ReplayNewGame;
  int32_t score = 0;  // how the game ended
  int32_t level = 0;
  uint32_t endFrame = 0;  // the frame the game-over screen was left in
  std::string name;       // the player's name, at most 99 characters
  uint32_t patternsCrc = 0;  // the level layouts it was played on
  ReplayStart start;
  // The saved game a continued game read, and the custom levels a custom
  // (or continued custom) game read; absent when there was no such file.
  bool hasSave = false;
  std::vector<uint8_t> save;
  bool hasCustomLevels = false;
  std::vector<uint8_t> customLevels;
  std::vector<uint8_t> body;  // the input, see below
};

// The whole file, and reading it back. Decoding checks everything and says
// why a file is refused ("it is damaged", "it is cut short", ...).
std::vector<uint8_t> EncodeReplay(const ReplayFile& replay);
bool DecodeReplay(const uint8_t* data, size_t size, ReplayFile& replay, std::string& why);
bool ReadReplayFile(const std::string& path, ReplayFile& replay, std::string& why);

// The game's level layouts, for the replay stamp.
uint32_t PatternsCrc();
