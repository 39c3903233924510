// The board's own page: each course's table, each entry with "Race it" and "Download", and a
// form to send a ghost file from the desktop game. Written by the server, with no script, and
// every name put in as text.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "board/board_api.h"
#include "roster/records_file.h"

namespace lapo {

using BoardTables = std::array<std::vector<BoardEntry>, kTimedCourses>;

std::string boardPage(Category category, const BoardTables& tables);
// What the form's send came to: the place won and, at a first send, the key to keep.
std::string sentPage(const SendResult& result);
std::string_view boardStyle();
// `text` with &, <, >, " and ' as character references, and control characters shown as \xNN.
std::string htmlText(std::string_view text);

}  // namespace lapo
