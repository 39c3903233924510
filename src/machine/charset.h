// The screen's character set, Shift-JIS (CP932), to and from Unicode, and character widths.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace lapo {

struct CharsetError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// UTF-8 to Shift-JIS. Throws CharsetError when a character has no Shift-JIS form.
std::string toShiftJis(std::string_view utf8);
// The same, giving nothing instead of throwing.
std::optional<std::string> tryToShiftJis(std::string_view utf8);
// UTF-8 to Shift-JIS, dropping every character that has no Shift-JIS form.
std::string toShiftJisDropping(std::string_view utf8);
// UTF-8 to Shift-JIS, `mark` in the place of every character that has no Shift-JIS form (and of
// every malformed one), so that a reader still sees where one was.
std::string toShiftJisReplacing(std::string_view utf8, char mark);
// Shift-JIS bytes to UTF-8; a byte or pair that does not decode becomes U+FFFD.
std::string fromShiftJis(std::string_view sjis);

bool isLeadByte(std::uint8_t byte);   // first byte of a two-byte character
bool isTrailByte(std::uint8_t byte);  // a valid second byte
// Bytes of the character starting at `pos`: 2 for a lead byte followed by a trail byte, else 1.
int charLength(std::string_view sjis, std::size_t pos);
// The code of that character, as the font and the tables name it: the byte itself, or
// lead << 8 | trail for a pair.
std::uint16_t charCode(std::string_view sjis, std::size_t pos, int length);

}  // namespace lapo
