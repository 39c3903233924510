// The rules that turn the line typed on the registration screen into a player name: leading
// blanks skipped, a name in double quotes kept as typed, a bare name without trailing spaces
// and without a comma.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lapo {

// The name in a typed line of Shift-JIS bytes, or nothing when the entry is refused (a comma
// outside double quotes, or text after the closing quote). Bytes are kept as typed: nothing is
// cut here; the records file cuts the name after 20 bytes.
std::optional<std::string> takeNameItem(std::string_view line);

}  // namespace lapo
