// The Keys screen over the picture after F3: the controls a player binds, each with its key
// and its gamepad button. The player marks one, presses Enter (or A) and then the key or the
// button it is to have; a binding that cannot be is refused with its reason on the screen.
// The game stands meanwhile.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "hosts/key_bindings.h"
#include "hosts/key_table.h"
#include "machine/compose.h"

namespace lapo {

class KeysScreen {
 public:
  explicit KeysScreen(KeyBindings& bindings) : bindings_(bindings) {}

  bool shown() const { return shown_; }
  void show();
  // Up and Down mark a control, Enter waits for its new key or button, Delete gives it its
  // own back, Escape or F3 closes the screen; while it waits, Escape keeps what it had.
  void onKey(const KeyPress& key);
  // The d-pad's up and down mark a control, A waits, B closes; while it waits, the button.
  void onButton(PadButton button);

  // The place of the marked control among the bindable ones, whether a key is awaited, and the
  // last thing the screen said.
  std::size_t marked() const { return marked_; }
  bool waiting() const { return waiting_; }
  const std::string& told() const { return told_; }

  ComposedRows draw(Picture rgb) const;

 private:
  void move(int by);
  void wait();
  void close();
  void bound(bool taken, const std::string& what, const std::string& why);
  const HandedControl& markedControl() const;

  KeyBindings& bindings_;
  bool shown_ = false;
  std::size_t marked_ = 0;
  bool waiting_ = false;
  std::string told_;
};

}  // namespace lapo
