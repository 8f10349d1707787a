// First-time hint pop-ups.
#pragma once

enum HintCategory : int { GameEventHints = 0, MonsterHints = 1, PowerUpHints = 2 };

class CTutorialHints {
public:
  CTutorialHints();
  virtual ~CTutorialHints();

  // Every hint may show again (start of each game).
  void Reset();
  // Asks for a hint at a place on the screen.
  void TriggerHint(int x, int y, int category, int index);
  // One frame of the pop-up while playing; true while one is open.
  bool ShowHint();
};

extern CTutorialHints TutorialHintTable;
