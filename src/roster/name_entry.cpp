// The name item of a typed line, read character by character so that the second byte of a
// two-byte character is never taken for a blank, a quote or a comma.
#include "roster/name_entry.h"

#include "machine/charset.h"

namespace lapo {

namespace {

constexpr std::string_view kFullWidthSpace = "\x81\x40";
constexpr std::string_view kQuote = "\"";
constexpr std::string_view kComma = ",";

// The character of `line` that starts at `pos`.
std::string_view characterAt(std::string_view line, std::size_t pos) {
  return line.substr(pos, static_cast<std::size_t>(charLength(line, pos)));
}

bool isSpace(std::string_view character) {
  return character == " " || character == kFullWidthSpace;
}

bool isBlank(std::string_view character) {
  return isSpace(character) || character == "\t";
}

std::size_t skipBlanks(std::string_view line, std::size_t pos) {
  while (pos < line.size() && isBlank(characterAt(line, pos))) pos += characterAt(line, pos).size();
  return pos;
}

// A name in double quotes: up to the closing quote, or the end of the line if there is none.
std::optional<std::string> quotedItem(std::string_view line, std::size_t pos) {
  const std::size_t start = pos;
  while (pos < line.size() && characterAt(line, pos) != kQuote) {
    pos += characterAt(line, pos).size();
  }
  const std::string item(line.substr(start, pos - start));
  if (pos == line.size()) return item;
  if (skipBlanks(line, pos + 1) != line.size()) return std::nullopt;
  return item;
}

// A bare name: the rest of the line without its trailing spaces, refused if it has a comma.
std::optional<std::string> bareItem(std::string_view line, std::size_t pos) {
  const std::size_t start = pos;
  std::size_t end = pos;  // just after the last character that is not a space
  while (pos < line.size()) {
    const std::string_view character = characterAt(line, pos);
    if (character == kComma) return std::nullopt;
    pos += character.size();
    if (!isSpace(character)) end = pos;
  }
  return std::string(line.substr(start, end - start));
}

}  // namespace

std::optional<std::string> takeNameItem(std::string_view line) {
  const std::size_t pos = skipBlanks(line, 0);
  if (pos < line.size() && characterAt(line, pos) == kQuote) {
    return quotedItem(line, pos + 1);
  }
  return bareItem(line, pos);
}

}  // namespace lapo
