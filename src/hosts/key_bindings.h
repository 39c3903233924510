// The player's bindings: which key of the keyboard and which gamepad button give each control
// of the game that a player may bind (the steering, the gears, the start, the quit). A binding
// changes only which key gives the game's key: the game, its scripts, recordings and ghosts see
// the game's own keys. The controls come from the program, out of the game's controls table;
// the hosts know them only from here.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/pad_buttons.h"

namespace lapo {

// One control of the game as the program hands it to the hosts.
struct HandedControl {
  std::string name;   // as the bindings name it ("steer-left"); none for one no binding takes
  std::string label;  // as the Keys screen shows it
  std::string keys;   // the game's keys, one character each; none for a control of any key
  std::string help;   // the help's line it stands on, and the word beside its key there
  std::string helpWord;
  std::string button;  // its gamepad button's name ("A"); none
  int stick = 0;       // the left stick's direction that gives it too: its buttons repeat
  bool menus = false;  // read on the menus, where the gamepad's digit chooser stands
};

struct HandedControls {
  std::vector<HandedControl> rows;
  std::string chooserKeys;  // what the gamepad's digit chooser sends for its digits 0 to 9
};

class KeyBindings {
 public:
  // No controls: every key gives itself and no button gives anything.
  KeyBindings() = default;
  // The game's own keys and buttons.
  explicit KeyBindings(HandedControls controls);

  const HandedControls& controls() const { return controls_; }
  const HandedControl& row(std::size_t at) const { return controls_.rows[at]; }
  // The rows a player binds, in the table's order.
  std::vector<std::size_t> bindable() const;

  // Binds the control named `control` to the key named `key` (a character, Space, Enter,
  // Left ...) or to the button named `button`; refused, with `why`, for an unknown control, key
  // or button, a button the host keeps, or a key or button another control has.
  bool bindKey(std::string_view control, std::string_view key, std::string& why);
  bool bindButton(std::string_view control, std::string_view button, std::string& why);
  // The control's own key and button again, and theirs to the controls bound to them.
  void restore(std::string_view control);

  // A line of a bindings file: "key.NAME" or "button.NAME", and its value.
  static bool isBindingLine(std::string_view name);
  bool takeLine(std::string_view name, std::string_view value, std::string& why);
  // Lines "key.NAME=KEY" and "button.NAME=BUTTON", blank lines and "#" comments; false with
  // `why` naming the line at the first it refuses.
  bool takeText(std::string_view text, std::string& why);
  // Every binding other than the game's own, as such lines.
  std::string text() const;

  // What a key typed while the game polls gives the game: the game's key it is bound to,
  // nothing for a control's own key once the control is bound to another and no other control
  // has it, or else the key itself.
  std::optional<char> gameKeyOf(char typed) const;
  // The name of the key that gives the row's control now ("j", "Space", "Left").
  std::string keyShown(std::size_t at) const;
  std::optional<PadButton> buttonOf(std::size_t at) const;
  // The game's key a button gives, and the direction it steers in (0 for none).
  std::optional<char> buttonKey(PadButton button) const;
  int buttonSteers(PadButton button) const;
  // Whether the button's control is read on the menus, where it still works over the chooser.
  bool buttonOnMenus(PadButton button) const;
  // The game's key of the control the left stick gives in `direction` (-1 left, 1 right).
  std::optional<char> stickKey(int direction) const;

 private:
  std::optional<std::size_t> rowNamed(std::string_view name, std::string& why) const;
  // Put what a line says into `keys` and `buttons`, unchecked against the other controls.
  bool setKey(std::size_t at, std::string_view key, std::vector<char>& keys,
              std::string& why) const;
  bool setButton(std::size_t at, std::string_view button,
                 std::vector<std::optional<PadButton>>& buttons, std::string& why) const;
  bool setLine(std::string_view name, std::string_view value, std::vector<char>& keys,
               std::vector<std::optional<PadButton>>& buttons, std::string& why) const;
  std::string refusal(const std::vector<char>& keys,
                      const std::vector<std::optional<PadButton>>& buttons) const;
  bool claimedElsewhere(char key, std::size_t rebound) const;

  HandedControls controls_;
  std::vector<char> keys_;                         // each bindable row's key, as typed
  std::vector<std::optional<PadButton>> buttons_;  // each row's button
};

// A key's name in bindings, and the character it types while the game polls; a letter's either
// case names the same key.
std::optional<char> boundKeyNamed(std::string_view name);
std::string boundKeyName(char typed);

}  // namespace lapo
