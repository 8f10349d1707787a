// First-time hint pop-ups.
#pragma once

class CTutorialHints {
public:
  CTutorialHints();
  virtual ~CTutorialHints();

  // Every hint may show again (start of each game).
  void Reset();
};

extern CTutorialHints TutorialHintTable;
