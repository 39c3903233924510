// A fixed text of a roster screen at its text position, printed with a line end.
#pragma once

#include <string_view>

#include "platform/charset.h"
#include "platform/services.h"

namespace lapo {

struct TextAt {
  int row;
  int column;
  std::string_view utf8;
};

inline void printAt(ScreenServices& screen, const TextAt& text) {
  screen.locate(text.row, text.column);
  screen.print(toShiftJis(text.utf8), Ending::kLineEnd);
}

}  // namespace lapo
