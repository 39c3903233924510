// The help notice: one line a control, the keyboard's key and the gamepad's button side by side.
#include "hosts/help_overlay.h"

#include <algorithm>
#include <string>

#include "hosts/notice_box.h"
#include "machine/text_layer.h"

namespace lapo {

namespace {

constexpr int kFirstRow = 5;

constexpr HelpLine kHelpLines[] = {
    {"", "KEYBOARD", "GAMEPAD"},
    {"", "", ""},
    {"steer", "1 left, 3 right", "d-pad or left stick"},
    {"gears 1 to 4", "s  d  f  g", "A  B  X  Y"},
    {"start the race", "s", "A or Start"},
    {"quit, or restart", "q", "Back"},
    {"choose in menus", "0 to 9", "d-pad up or down opens the chooser:"},
    {"", "", "d-pad picks a digit, A sends it,"},
    {"", "", "B closes it"},
    {"pause", "Pause (or leave the window)", ""},
    {"full screen", "F11 or Alt+Enter", ""},
    {"ghost and rivals", "F2 (with --ghost, --rival)", ""},
    {"this help", "F1", ""},
    {"", "", ""},
    {"", "Any key or button goes on.", ""},
};

constexpr int kLineCount = static_cast<int>(std::size(kHelpLines));

int helpWidth() {
  int width = 0;
  for (const HelpLine& line : kHelpLines) width = std::max(width, helpLineWidth(line));
  return width;
}

// The text of a line, its columns padded to their starts.
std::string helpText(const HelpLine& line) {
  std::string text(line.label);
  if (!line.key.empty() || !line.button.empty()) text.resize(kHelpKeyColumn, ' ');
  text += line.key;
  if (!line.button.empty()) {
    text.resize(std::max(kHelpButtonColumn, text.size()), ' ');
    text += line.button;
  }
  return text;
}

}  // namespace

int helpLineWidth(const HelpLine& line) {
  return static_cast<int>(helpText(line).size());
}

std::span<const HelpLine> helpLines() {
  return kHelpLines;
}

NoticeCells helpCells() {
  const int width = helpWidth();
  const int first = (kTextColumns - width) / 2 + 1;
  return {kFirstRow, kFirstRow + kLineCount - 1, first, first + width - 1};
}

ComposedRows drawHelpOverlay(std::span<std::uint32_t, kComposedPixels> rgb) {
  const NoticeCells cells = helpCells();
  const ComposedRows rows = drawNoticeBox(rgb, cells);
  for (int line = 0; line < kLineCount; ++line) {
    drawOverlayText(rgb, kFirstRow + line, cells.firstColumn,
                    helpText(kHelpLines[static_cast<std::size_t>(line)]), kNoticeInk, false);
  }
  return rows;
}

}  // namespace lapo
