// Falling capsules and the bonus stack.
#pragma once

class CBonus {
public:
  CBonus();
  virtual ~CBonus();

  // Moves the stack selection: -1 to the previous entry, +1 to the next.
  void SelectBonus(int direction);

  int selected = 0;
};

extern CBonus Bonuses;
