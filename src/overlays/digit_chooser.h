// The gamepad's digit chooser: the menus take digits, which a gamepad has no keys for, so the
// host shows the ten digits over the bottom of the screen; the d-pad moves the mark and A
// sends the marked digit as if typed.
#pragma once

#include <cstdint>
#include <span>

#include "machine/compose.h"

namespace lapo {

class DigitChooser {
 public:
  bool shown() const { return shown_; }
  int digit() const { return digit_; }
  void show() { shown_ = true; }
  void hide() { shown_ = false; }
  // Moves the mark, round from 9 to 0 and back.
  void step(int by) { digit_ = ((digit_ + by) % 10 + 10) % 10; }

 private:
  bool shown_ = false;
  int digit_ = 1;  // the first player's slot, and the first course
};

ComposedRows drawChooserOverlay(Picture rgb, int digit);

// Where a digit of the chooser stands, for the tests: its text cell.
inline constexpr int kChooserRow = 25;
int chooserColumn(int digit);

}  // namespace lapo
