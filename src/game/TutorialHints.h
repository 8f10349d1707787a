// First-time hint pop-ups.
#pragma once

#include <cstdint>
#include <vector>

enum HintCategory : int { GameEventHints = 0, MonsterHints = 1, PowerUpHints = 2 };

// Each category has room for this many hints.
constexpr int HintsPerCategory = 50;
constexpr int HintCategoryCount = 3;

// A hint waiting to be shown, placed by the object it is about.
struct HintRequest {
  int32_t x = 0;
  int32_t y = 0;
  int32_t category = 0;
  int32_t index = 0;
};

// The text of a hint; nullptr when the hint has none.
const char* HintText(int category, int index);

// What the tutorial carries from one game to the next: the pop-ups still
// waiting stay queued, with the open one's checkbox.
struct HintsCarried {
  bool keepHints = false;
  std::vector<HintRequest> hintRequests;
};

class CTutorialHints {
public:
  CTutorialHints();
  virtual ~CTutorialHints();

  // Every hint may show again (start of each game); waiting ones stay queued.
  void ResetHints();
  void SaveCarried(HintsCarried& carried) const;
  void RestoreCarried(const HintsCarried& carried);
  // Asks for a hint at a place on the screen.
  void TriggerHint(int x, int y, int category, int index);
  // One frame of the pop-up while playing; true while one is open.
  bool ShowHint();
  // Requests waiting, the one on screen included.
  int HintQueueSize() const { return static_cast<int>(requests.size()); }

  // One flag per hint (category * 50 + index): asked for in this game.
  uint8_t shownFlags[HintCategoryCount * HintsPerCategory] = {};
  // The open pop-up's checkbox: what TutorialHints becomes when it closes.
  bool keepHints = false;
  // The first one is on screen.
  std::vector<HintRequest> requests;
};

extern CTutorialHints TutorialHintTable;
