// The running game. Its play arrives with later work; the shell reaches it
// through these operations.
#pragma once

#include <cstdint>

class CBrixarGame {
public:
  CBrixarGame();
  virtual ~CBrixarGame();

  void NewGame(bool customLevels);
  void ContinueGame();
  // One frame of the game; true when the game is over.
  bool GameTick();
  void GetResult(int32_t& score, int32_t& level) const;
  void PauseGame();
  void EscapeAction();
  void LoadBackground();
  void ReleaseBackground();

  int32_t level = 0;
  int32_t score = 0;
  int32_t lives = 3;
};

extern CBrixarGame BrixarGame;
