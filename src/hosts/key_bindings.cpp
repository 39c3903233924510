// The player's bindings over the controls the program hands the hosts.
#include "hosts/key_bindings.h"

#include <utility>

#include "hosts/key_table.h"

namespace lapo {

namespace {

constexpr std::string_view kKeyLine = "key.";
constexpr std::string_view kButtonLine = "button.";
constexpr std::string_view kNoButton = "none";

// The keys with a name of their own that a binding takes: each types one code while the game
// polls. The host's own keys (F1, Pause ...) type none, and the number pad types digits.
constexpr KeyName kNamedBindable[] = {
    KeyName::kEnter, KeyName::kBackspace, KeyName::kEscape, KeyName::kTab,
    KeyName::kRight, KeyName::kLeft,      KeyName::kUp,     KeyName::kDown,
    KeyName::kHome,  KeyName::kInsert,    KeyName::kDelete,
};
constexpr std::string_view kSpaceName = "Space";

std::string_view keyNameText(KeyName name) {
  for (const auto& [text, each] : kKeyNames) {
    if (each == name) return text;
  }
  return {};
}

char folded(char key) {
  return key >= 'A' && key <= 'Z' ? static_cast<char>(key - 'A' + 'a') : key;
}

std::string trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(" \t\r") - first + 1));
}

// What a key or a button would give, and whose it is.
struct Claim {
  int what;  // the key as typed, or the button
  char gameKey;
  // cppcheck-suppress unusedStructMember ; read through the pair firstClash gives back
  std::size_t row;
};

// The first two claims of one key or button that give two game's keys.
std::optional<std::pair<Claim, Claim>> firstClash(const std::vector<Claim>& claims) {
  for (std::size_t a = 0; a < claims.size(); ++a) {
    for (std::size_t b = a + 1; b < claims.size(); ++b) {
      if (claims[a].what == claims[b].what && claims[a].gameKey != claims[b].gameKey) {
        return std::pair(claims[a], claims[b]);
      }
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<char> boundKeyNamed(std::string_view name) {
  if (name.size() == 1 && name[0] > ' ' && name[0] <= '~') return folded(name[0]);
  if (name == kSpaceName) return ' ';
  for (const KeyName each : kNamedBindable) {
    if (keyNameText(each) == name) return typedCharacter(KeyPress{each, 0, 0, false});
  }
  return std::nullopt;
}

std::string boundKeyName(char typed) {
  if (typed == ' ') return std::string(kSpaceName);
  if (typed > ' ' && typed <= '~') return std::string(1, typed);
  for (const KeyName each : kNamedBindable) {
    if (typedCharacter(KeyPress{each, 0, 0, false}) == typed) return std::string(keyNameText(each));
  }
  return "?";
}

KeyBindings::KeyBindings(HandedControls controls) : controls_(std::move(controls)) {
  for (const HandedControl& control : controls_.rows) {
    keys_.push_back(control.keys.empty() ? '\0' : control.keys[0]);
    buttons_.push_back(padButtonNamed(control.button));
  }
}

std::vector<std::size_t> KeyBindings::bindable() const {
  std::vector<std::size_t> rows;
  for (std::size_t at = 0; at < controls_.rows.size(); ++at) {
    if (!controls_.rows[at].name.empty()) rows.push_back(at);
  }
  return rows;
}

std::optional<std::size_t> KeyBindings::rowNamed(std::string_view name, std::string& why) const {
  std::string names;
  for (const std::size_t at : bindable()) {
    if (controls_.rows[at].name == name) return at;
    names += (names.empty() ? "" : ", ") + controls_.rows[at].name;
  }
  why = "no control is named \"" + std::string(name) + "\" (" + names + ")";
  return std::nullopt;
}

// Every key and every button gives one game's key at most: the first that would give two names
// both controls.
std::string KeyBindings::refusal(const std::vector<char>& keys,
                                 const std::vector<std::optional<PadButton>>& buttons) const {
  std::vector<Claim> keyClaims;
  std::vector<Claim> buttonClaims;
  for (std::size_t at = 0; at < controls_.rows.size(); ++at) {
    const HandedControl& control = controls_.rows[at];
    if (control.keys.empty()) continue;
    if (control.name.empty()) {
      for (const char key : control.keys) keyClaims.push_back({key, key, at});
    } else {
      keyClaims.push_back({keys[at], control.keys[0], at});
    }
    if (buttons[at]) buttonClaims.push_back({static_cast<int>(*buttons[at]), control.keys[0], at});
  }
  const auto both = [this](const std::pair<Claim, Claim>& clash) {
    return " would give both " + controls_.rows[clash.first.row].label + " and " +
           controls_.rows[clash.second.row].label;
  };
  if (const auto clash = firstClash(keyClaims)) {
    return "the key " + boundKeyName(static_cast<char>(clash->first.what)) + both(*clash);
  }
  if (const auto clash = firstClash(buttonClaims)) {
    return "the button " + std::string(padButtonName(static_cast<PadButton>(clash->first.what))) +
           both(*clash);
  }
  return {};
}

bool KeyBindings::setKey(std::size_t at, std::string_view key, std::vector<char>& keys,
                         std::string& why) const {
  const std::optional<char> typed = boundKeyNamed(key);
  if (!typed) {
    why = "\"" + std::string(key) +
          "\" is no key a binding takes (a character, Space, Enter, Tab, Backspace, Escape, Left, "
          "Right, Up, Down, Home, Insert or Delete)";
    return false;
  }
  keys[at] = *typed;
  return true;
}

bool KeyBindings::setButton(std::size_t at, std::string_view button,
                            std::vector<std::optional<PadButton>>& buttons,
                            std::string& why) const {
  const std::optional<PadButton> pad = padButtonNamed(button);
  if (!pad && button != kNoButton) {
    why = "\"" + std::string(button) +
          "\" is no gamepad button (A, B, X, Y, Back, Start, LeftShoulder, RightShoulder, "
          "LeftStick, RightStick, DpadLeft, DpadRight, or none)";
    return false;
  }
  if (const auto kept = pad ? padButtonKept(*pad) : std::nullopt) {
    why = std::string(*kept);
    return false;
  }
  buttons[at] = pad;
  return true;
}

bool KeyBindings::setLine(std::string_view name, std::string_view value, std::vector<char>& keys,
                          std::vector<std::optional<PadButton>>& buttons, std::string& why) const {
  const bool key = name.starts_with(kKeyLine);
  if (!key && !name.starts_with(kButtonLine)) {
    why = "\"" + std::string(name) + "\" is not a binding (key.NAME or button.NAME)";
    return false;
  }
  const std::optional<std::size_t> at =
      rowNamed(name.substr(key ? kKeyLine.size() : kButtonLine.size()), why);
  if (!at) return false;
  return key ? setKey(*at, value, keys, why) : setButton(*at, value, buttons, why);
}

bool KeyBindings::takeLine(std::string_view name, std::string_view value, std::string& why) {
  std::vector<char> keys = keys_;
  std::vector<std::optional<PadButton>> buttons = buttons_;
  if (!setLine(name, value, keys, buttons, why)) return false;
  why = refusal(keys, buttons);
  if (!why.empty()) return false;
  keys_ = std::move(keys);
  buttons_ = std::move(buttons);
  return true;
}

bool KeyBindings::bindKey(std::string_view control, std::string_view key, std::string& why) {
  return takeLine(std::string(kKeyLine) + std::string(control), key, why);
}

bool KeyBindings::bindButton(std::string_view control, std::string_view button, std::string& why) {
  return takeLine(std::string(kButtonLine) + std::string(control), button, why);
}

// A control bound to the key or the button given back goes back to its own too, and so on.
void KeyBindings::restore(std::string_view control) {
  std::string why;
  const std::optional<std::size_t> at = rowNamed(control, why);
  if (!at) return;
  std::vector<char> keys = keys_;
  std::vector<std::optional<PadButton>> buttons = buttons_;
  std::vector<std::size_t> back = {*at};
  while (!back.empty()) {
    const std::size_t each = back.back();
    back.pop_back();
    const HandedControl& row = controls_.rows[each];
    keys[each] = row.keys[0];
    buttons[each] = padButtonNamed(row.button);
    for (const std::size_t other : bindable()) {
      const HandedControl& its = controls_.rows[other];
      const bool keyTaken = keys[other] != its.keys[0] && keys[other] == keys[each];
      const bool buttonTaken = buttons[each] && buttons[other] == buttons[each] &&
                               buttons[other] != padButtonNamed(its.button);
      if (other != each && (keyTaken || buttonTaken)) back.push_back(other);
    }
  }
  if (refusal(keys, buttons).empty()) {
    keys_ = std::move(keys);
    buttons_ = std::move(buttons);
  }
}

bool KeyBindings::isBindingLine(std::string_view name) {
  return name.starts_with(kKeyLine) || name.starts_with(kButtonLine);
}

// Each line is taken over what came before, and only the whole checked: two controls that
// trade keys, one a line, are taken.
bool KeyBindings::takeText(std::string_view text, std::string& why) {
  std::vector<char> keys = keys_;
  std::vector<std::optional<PadButton>> buttons = buttons_;
  int lineNo = 0;
  while (!text.empty()) {
    ++lineNo;
    const auto end = text.find('\n');
    const std::string line = trimmed(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (line.empty() || line.front() == '#') continue;
    const auto equals = line.find('=');
    std::string lineWhy = "not a binding (key.NAME=KEY or button.NAME=BUTTON)";
    if (equals == std::string::npos ||
        !setLine(trimmed(std::string_view(line).substr(0, equals)),
                 trimmed(std::string_view(line).substr(equals + 1)), keys, buttons, lineWhy)) {
      why = "line " + std::to_string(lineNo) + ": " + lineWhy;
      return false;
    }
  }
  why = refusal(keys, buttons);
  if (!why.empty()) return false;
  keys_ = std::move(keys);
  buttons_ = std::move(buttons);
  return true;
}

std::string KeyBindings::text() const {
  std::string text;
  for (const std::size_t at : bindable()) {
    const HandedControl& row = controls_.rows[at];
    if (keys_[at] != row.keys[0]) {
      text += std::string(kKeyLine) + row.name + "=" + boundKeyName(keys_[at]) + "\n";
    }
    if (buttons_[at] != padButtonNamed(row.button)) {
      const std::string_view button = buttons_[at] ? padButtonName(*buttons_[at]) : kNoButton;
      text += std::string(kButtonLine) + row.name + "=" + std::string(button) + "\n";
    }
  }
  return text;
}

// Whether any control other than the rebound one has `key` as its own, or any control is bound
// to it.
bool KeyBindings::claimedElsewhere(char key, std::size_t rebound) const {
  for (std::size_t at = 0; at < controls_.rows.size(); ++at) {
    if (at == rebound) continue;
    const HandedControl& row = controls_.rows[at];
    if (row.name.empty() ? row.keys.find(key) != std::string::npos : keys_[at] == key) return true;
  }
  return false;
}

std::optional<char> KeyBindings::gameKeyOf(char typed) const {
  for (const std::size_t at : bindable()) {
    const char own = controls_.rows[at].keys[0];
    if (keys_[at] != own && keys_[at] == folded(typed)) return own;
  }
  for (const std::size_t at : bindable()) {
    const char own = controls_.rows[at].keys[0];
    if (keys_[at] != own && typed == own && !claimedElsewhere(own, at)) return std::nullopt;
  }
  return typed;
}

std::string KeyBindings::keyShown(std::size_t at) const {
  const HandedControl& row = controls_.rows[at];
  if (row.name.empty()) return row.keys;
  return boundKeyName(keys_[at]);
}

std::optional<PadButton> KeyBindings::buttonOf(std::size_t at) const {
  return buttons_[at];
}

std::optional<char> KeyBindings::buttonKey(PadButton button) const {
  for (std::size_t at = 0; at < controls_.rows.size(); ++at) {
    if (buttons_[at] == button && !controls_.rows[at].keys.empty())
      return controls_.rows[at].keys[0];
  }
  return std::nullopt;
}

int KeyBindings::buttonSteers(PadButton button) const {
  for (std::size_t at = 0; at < controls_.rows.size(); ++at) {
    if (buttons_[at] == button) return controls_.rows[at].stick;
  }
  return 0;
}

bool KeyBindings::buttonOnMenus(PadButton button) const {
  for (std::size_t at = 0; at < controls_.rows.size(); ++at) {
    if (buttons_[at] == button && controls_.rows[at].menus) return true;
  }
  return false;
}

std::optional<char> KeyBindings::stickKey(int direction) const {
  for (const HandedControl& row : controls_.rows) {
    if (row.stick == direction && direction != 0 && !row.keys.empty()) return row.keys[0];
  }
  return std::nullopt;
}

}  // namespace lapo
