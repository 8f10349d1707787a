// The points a destroyed brick or monster was worth, rising briefly from
// where it was. Purely a picture: nothing of the game reads them back, so a
// replay plays the same with or without them.
#pragma once

#include <cstdint>
#include <vector>

struct ScorePopup {
  int32_t x = 0;  // centre of the number when it starts
  int32_t y = 0;  // top of the number when it starts
  int32_t points = 0;
  uint32_t born = 0;  // clock time (ms) it was spawned
};

// How long a number shows, how far it rises meanwhile, and when it turns to
// the dimmer font to fade out.
constexpr uint32_t ScorePopupLifeMs = 700;
constexpr int ScorePopupRise = 18;
constexpr uint32_t ScorePopupFadeMs = 450;
// More than this at once (a chain of bombs) and the oldest gives way.
constexpr int MaxScorePopups = 24;

class CScorePopups {
public:
  CScorePopups();
  virtual ~CScorePopups();

  void SpawnPopup(int32_t x, int32_t y, int32_t points, uint32_t now);
  // Drops the numbers whose time is up and draws the others where they
  // have risen to by now.
  void DrawPopups(uint32_t now);
  void ClearPopups();
  // Where a number stands at a given age (its top).
  static int32_t RisenY(const ScorePopup& p, uint32_t now);

  std::vector<ScorePopup> popups;
};

extern CScorePopups ScorePopups;
