// The texts the screens print at fixed places, and the plain text colour they leave set.
#pragma once

#include <string_view>

#include "machine/charset.h"
#include "machine/screen_services.h"

namespace lapo {

// The colour every screen leaves set: the machine's own default, white.
inline constexpr int kPlainColour = kDefaultTextColour;
// A text that is printed in whatever colour is set.
inline constexpr int kColourAsSet = -1;

// A fixed text at its text position, printed with a line end; in its own colour when it has one
// (which then stays set).
struct TextAt {
  int row;
  int column;
  std::string_view utf8;
  int colour = kColourAsSet;
};

inline void printAt(ScreenServices& services, const TextAt& text) {
  if (text.colour != kColourAsSet) services.setTextColour(text.colour);
  services.locate(text.row, text.column);
  services.print(toShiftJis(text.utf8), Ending::kLineEnd);
}

}  // namespace lapo
