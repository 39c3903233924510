// The controls, keyboard and gamepad, over the picture after F1, until any key: the game's
// controls as the program handed them and the player bound them, then the host's own keys.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "hosts/key_bindings.h"
#include "machine/compose.h"
#include "overlays/notice_box.h"

namespace lapo {

// One line of the help: what it does, its key, its gamepad button, each in its column.
struct HelpLine {
  std::string label;
  std::string key;
  std::string button;
};
// Where the key and the button columns start, in cells from the line's start: the longest
// label and the longest key with a button beside it end a blank before them.
inline constexpr std::size_t kHelpKeyColumn = 18;
inline constexpr std::size_t kHelpButtonColumn = 36;

// Whose own keys the help lists under the game's: the window's (with the Keys screen, F3, where
// it offers it) or the page's, which has neither the window's full screen nor its options.
enum class HelpHost { kWindow, kWindowWithKeys, kPage };

std::vector<HelpLine> helpLines(const KeyBindings& bindings, HelpHost host);
// The window's help; with `keysScreen`, the window offers the Keys screen (F3) too.
std::vector<HelpLine> helpLines(const KeyBindings& bindings, bool keysScreen);
// A line as the help writes it, its columns padded to their starts.
std::string helpLineText(const HelpLine& line);
// The cells the help's lines take, centred on the screen; the box goes half a cell round them.
NoticeCells helpCells(std::span<const HelpLine> lines);
int helpLineWidth(const HelpLine& line);

ComposedRows drawHelpOverlay(Picture rgb, std::span<const HelpLine> lines);

}  // namespace lapo
