// The Keys screen: marking a control, taking its new key or button, and drawing the list.
#include "overlays/keys_screen.h"

#include <vector>

#include "machine/text_layer.h"
#include "overlays/notice_box.h"

namespace lapo {

namespace {

constexpr int kFirstRow = 3;
constexpr int kFirstColumn = 6;
constexpr int kWidth = 70;
constexpr std::size_t kKeyColumn = 22;
constexpr std::size_t kButtonColumn = 36;
constexpr std::string_view kMark = "> ";

constexpr std::string_view kHints[] = {
    "Up, Down: mark a control   Enter: give it a key or button",
    "Delete: its own again      Escape or F3: close",
    "A gamepad: d-pad up, down; A to give, B to close.",
};

std::string columns(std::string_view label, std::string_view key, std::string_view button) {
  std::string text(kMark.size(), ' ');
  text += label;
  text.resize(kKeyColumn, ' ');
  text += key;
  text.resize(std::max(kButtonColumn, text.size() + 1), ' ');
  text += button;
  return text.substr(0, kWidth);
}

}  // namespace

void KeysScreen::show() {
  shown_ = true;
  waiting_ = false;
  told_.clear();
}

void KeysScreen::close() {
  shown_ = false;
  waiting_ = false;
}

void KeysScreen::move(int by) {
  const auto count = static_cast<int>(bindings_.bindable().size());
  if (count == 0) return;
  marked_ = static_cast<std::size_t>(((static_cast<int>(marked_) + by) % count + count) % count);
  told_.clear();
}

const HandedControl& KeysScreen::markedControl() const {
  return bindings_.row(bindings_.bindable()[marked_]);
}

void KeysScreen::wait() {
  if (bindings_.bindable().empty()) return;
  waiting_ = true;
  told_ = "Press the key or the button for " + markedControl().label + " (Escape: keep it)";
}

void KeysScreen::bound(bool taken, const std::string& what, const std::string& why) {
  waiting_ = false;
  told_ = taken ? markedControl().label + ": " + what + " now" : "Refused: " + why;
}

void KeysScreen::onKey(const KeyPress& key) {
  if (key.repeat) return;
  if (waiting_) {
    if (key.name == KeyName::kEscape) {
      waiting_ = false;
      told_ = markedControl().label + " keeps its key";
      return;
    }
    const std::optional<char> typed = typedCharacter(key);
    std::string why = "that key gives the game nothing it reads";
    const bool taken = typed && bindings_.bindKey(markedControl().name, boundKeyName(*typed), why);
    bound(taken, bindings_.keyShown(bindings_.bindable()[marked_]), why);
    return;
  }
  if (key.name == KeyName::kUp) move(-1);
  if (key.name == KeyName::kDown) move(1);
  if (key.name == KeyName::kEnter || key.name == KeyName::kPadEnter) wait();
  if (key.name == KeyName::kDelete || key.name == KeyName::kBackspace) {
    if (bindings_.bindable().empty()) return;
    bindings_.restore(markedControl().name);
    told_ = markedControl().label + ": its own key and button";
  }
  if (key.name == KeyName::kEscape || isKeysScreenKey(key)) close();
}

void KeysScreen::onButton(PadButton button) {
  if (waiting_) {
    std::string why;
    const bool taken = bindings_.bindButton(markedControl().name, padButtonName(button), why);
    bound(taken, std::string(padButtonShown(button)), why);
    return;
  }
  if (button == PadButton::kDpadUp) move(-1);
  if (button == PadButton::kDpadDown) move(1);
  if (button == PadButton::kA) wait();
  if (button == PadButton::kB) close();
}

ComposedRows KeysScreen::draw(Picture rgb) const {
  const std::vector<std::size_t> rows = bindings_.bindable();
  const int lastRow =
      kFirstRow + static_cast<int>(rows.size()) + 3 + static_cast<int>(std::size(kHints)) + 1;
  const ComposedRows drew =
      drawNoticeBox(rgb, {kFirstRow, lastRow, kFirstColumn, kFirstColumn + kWidth - 1});
  int row = kFirstRow;
  const auto line = [&](std::string_view text, std::uint32_t ink) {
    drawOverlayText(rgb, row++, kFirstColumn, text, ink, false);
  };
  line(columns("KEYS", "KEYBOARD", "GAMEPAD"), kNoticeInk);
  ++row;
  for (std::size_t at = 0; at < rows.size(); ++at) {
    const auto button = bindings_.buttonOf(rows[at]);
    std::string text = columns(bindings_.row(rows[at]).label, bindings_.keyShown(rows[at]),
                               button ? padButtonShown(*button) : "-");
    const bool marked = at == marked_;
    if (marked) text.replace(0, kMark.size(), waiting_ ? "? " : kMark);
    line(text, marked ? kNoticeMarked : kNoticeInk);
  }
  ++row;
  for (const std::string_view hint : kHints) line(hint, kNoticeInk);
  ++row;
  line(told_.substr(0, kWidth), kNoticeMarked);
  return drew;
}

}  // namespace lapo
