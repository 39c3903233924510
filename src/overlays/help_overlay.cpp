// The help notice: one line a control, the keyboard's key and the gamepad's button side by side.
#include "overlays/help_overlay.h"

#include <algorithm>
#include <string_view>

#include "machine/text_layer.h"

namespace lapo {

namespace {

constexpr int kFirstRow = 5;
constexpr std::string_view kStickShown = "left stick";

// The chooser stands beside the line of the digits the menus read, which no button gives.
constexpr std::string_view kChooserLines[] = {
    "d-pad up or down opens the chooser:",
    "d-pad picks a digit, A sends it,",
    "B closes it",
};

const std::vector<HelpLine>& hostLines(HelpHost host) {
  static const std::vector<HelpLine> withKeys = {
      {"pause", "Pause (or leave the window)", ""},
      {"full screen", "F11 or Alt+Enter", ""},
      {"ghost and rivals", "F2 (with --ghost, --rival)", ""},
      {"change the keys", "F3", ""},
      {"this help", "F1", ""},
  };
  static const std::vector<HelpLine> withoutKeys = [] {
    std::vector<HelpLine> lines = withKeys;
    lines.erase(lines.begin() + 3);
    return lines;
  }();
  // The page races its ghost always and its link's rival; its box shows the ghost or not, and
  // its Keys panel binds the keys. Its full screen is the browser's.
  static const std::vector<HelpLine> page = {
      {"pause", "Pause (or leave the tab)", ""},
      {"show the ghost", "F2 or the ghost box", ""},
      {"change the keys", "the Keys panel", ""},
      {"this help", "F1", ""},
  };
  switch (host) {
    case HelpHost::kWindowWithKeys:
      return withKeys;
    case HelpHost::kPage:
      return page;
    case HelpHost::kWindow:
      break;
  }
  return withoutKeys;
}

std::string joined(const std::vector<std::string>& parts, std::string_view between) {
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : std::string(between)) + part;
  return text;
}

// A run of three keys or more one after the other ("0123456789") as "0 to 9".
std::string keysText(std::string keys) {
  std::sort(keys.begin(), keys.end());
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  const bool run =
      keys.size() >= 3 && keys.back() - keys.front() + 1 == static_cast<int>(keys.size());
  if (run) return std::string(1, keys.front()) + " to " + keys.back();
  std::vector<std::string> each;
  for (const char key : keys) each.emplace_back(1, key);
  return joined(each, "  ");
}

// A line's keys: each control's with its word ("1 left, 3 right"), or side by side.
std::string lineKeys(const KeyBindings& bindings, const std::vector<std::size_t>& rows) {
  const bool words = !bindings.row(rows.front()).helpWord.empty();
  std::vector<std::string> each;
  std::string fixed;
  for (const std::size_t at : rows) {
    const HandedControl& row = bindings.row(at);
    if (row.name.empty()) {
      fixed += row.keys;
      continue;
    }
    each.push_back(bindings.keyShown(at) + (words ? " " + row.helpWord : ""));
  }
  if (!fixed.empty()) each.push_back(keysText(fixed));
  return joined(each, words ? ", " : "  ");
}

// Every button that gives the key, in the gamepad's order ("A or Start").
std::string buttonsGiving(const KeyBindings& bindings, char key) {
  std::vector<std::string> each;
  for (int b = 0; b <= static_cast<int>(PadButton::kDpadRight); ++b) {
    const auto button = static_cast<PadButton>(b);
    if (bindings.buttonKey(button) == key) each.emplace_back(padButtonShown(button));
  }
  return joined(each, " or ");
}

// A shared line's buttons: each control's own, its word left to the keys ("d-pad" for "d-pad
// left" and "d-pad right"), and the stick where it steers too.
std::string sharedButtons(const KeyBindings& bindings, const std::vector<std::size_t>& rows) {
  const bool words = !bindings.row(rows.front()).helpWord.empty();
  std::vector<std::string> each;
  bool stick = false;
  for (const std::size_t at : rows) {
    const HandedControl& row = bindings.row(at);
    stick = stick || row.stick != 0;
    const auto button = bindings.buttonOf(at);
    std::string shown = button ? std::string(padButtonShown(*button)) : "-";
    const std::string word = " " + row.helpWord;
    if (words && shown.ends_with(word)) shown.resize(shown.size() - word.size());
    if (!words || std::find(each.begin(), each.end(), shown) == each.end()) each.push_back(shown);
  }
  std::string text = joined(each, words ? ", " : "  ");
  if (stick) text += (text.empty() ? "" : " or ") + std::string(kStickShown);
  return text;
}

bool givenByChooser(const KeyBindings& bindings, const std::vector<std::size_t>& rows) {
  const std::string& chooser = bindings.controls().chooserKeys;
  return !chooser.empty() && std::all_of(rows.begin(), rows.end(), [&](std::size_t at) {
    const HandedControl& row = bindings.row(at);
    return !bindings.buttonOf(at) && !row.keys.empty() &&
           row.keys.find_first_not_of(chooser) == std::string::npos;
  });
}

void addControlLines(const KeyBindings& bindings, std::vector<HelpLine>& lines) {
  std::vector<std::string> shown;
  const auto& rows = bindings.controls().rows;
  for (const HandedControl& first : rows) {
    if (first.help.empty() || std::find(shown.begin(), shown.end(), first.help) != shown.end()) {
      continue;
    }
    shown.push_back(first.help);
    std::vector<std::size_t> onLine;
    for (std::size_t at = 0; at < rows.size(); ++at) {
      if (rows[at].help == first.help) onLine.push_back(at);
    }
    HelpLine line{first.help, lineKeys(bindings, onLine), ""};
    if (givenByChooser(bindings, onLine)) {
      line.button = kChooserLines[0];
      lines.push_back(line);
      for (std::size_t more = 1; more < std::size(kChooserLines); ++more) {
        lines.push_back({"", "", std::string(kChooserLines[more])});
      }
      continue;
    }
    line.button = onLine.size() == 1 ? buttonsGiving(bindings, first.keys.front())
                                     : sharedButtons(bindings, onLine);
    lines.push_back(line);
  }
}

}  // namespace

std::string helpLineText(const HelpLine& line) {
  std::string text(line.label);
  if (!line.key.empty() || !line.button.empty()) text.resize(kHelpKeyColumn, ' ');
  text += line.key;
  if (!line.button.empty()) {
    text.resize(text.size() < kHelpButtonColumn ? kHelpButtonColumn : text.size() + 1, ' ');
    text += line.button;
  }
  return text.substr(0, kTextColumns - 2);
}

namespace {

int helpWidth(std::span<const HelpLine> lines) {
  int width = 0;
  for (const HelpLine& line : lines) width = std::max(width, helpLineWidth(line));
  return width;
}

}  // namespace

std::vector<HelpLine> helpLines(const KeyBindings& bindings, HelpHost host) {
  std::vector<HelpLine> lines = {{"", "KEYBOARD", "GAMEPAD"}, {"", "", ""}};
  addControlLines(bindings, lines);
  const std::vector<HelpLine>& own = hostLines(host);
  lines.insert(lines.end(), own.begin(), own.end());
  lines.push_back({"", "", ""});
  lines.push_back({"", "Any key or button goes on.", ""});
  return lines;
}

std::vector<HelpLine> helpLines(const KeyBindings& bindings, bool keysScreen) {
  return helpLines(bindings, keysScreen ? HelpHost::kWindowWithKeys : HelpHost::kWindow);
}

int helpLineWidth(const HelpLine& line) {
  return static_cast<int>(helpLineText(line).size());
}

NoticeCells helpCells(std::span<const HelpLine> lines) {
  const int width = helpWidth(lines);
  const int first = (kTextColumns - width) / 2 + 1;
  const int count = static_cast<int>(lines.size());
  return {kFirstRow, kFirstRow + count - 1, first, first + width - 1};
}

ComposedRows drawHelpOverlay(Picture rgb, std::span<const HelpLine> lines) {
  const NoticeCells cells = helpCells(lines);
  const ComposedRows rows = drawNoticeBox(rgb, cells);
  for (std::size_t line = 0; line < lines.size(); ++line) {
    drawOverlayText(rgb, kFirstRow + static_cast<int>(line), cells.firstColumn,
                    helpLineText(lines[line]), kNoticeInk, false);
  }
  return rows;
}

}  // namespace lapo
