// Fuzzes the name entry: any typed line is taken or refused without a fault, and a taken name
// is a piece of the line that reads back as itself.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "machine/charset.h"
#include "roster/name_entry.h"

namespace {

[[noreturn]] void fault(const char* what, std::string_view line) {
  std::fprintf(stderr, "%s: line of %zu bytes\n", what, line.size());
  std::abort();
}

// The first character that is not a blank (space, tab, full-width space), or the line's end.
std::size_t firstNonBlank(std::string_view line) {
  std::size_t pos = 0;
  while (pos < line.size()) {
    const auto length = static_cast<std::size_t>(lapo::charLength(line, pos));
    const std::string_view c = line.substr(pos, length);
    if (c != " " && c != "\t" && c != "\x81\x40") break;
    pos += length;
  }
  return pos;
}

// The last character of a name, stepping through it from the start as the screen does.
std::string_view lastCharacter(std::string_view name) {
  std::size_t pos = 0;
  std::size_t last = 0;
  while (pos < name.size()) {
    last = pos;
    pos += static_cast<std::size_t>(lapo::charLength(name, pos));
  }
  return name.substr(last);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  const std::optional<std::string> name = lapo::takeNameItem(line);

  // Neither a comma nor a quote byte can be the second byte of a two-byte character, so a line
  // with neither is a bare name that must be taken.
  const bool plain = line.find_first_of(",\"") == std::string_view::npos;
  if (!name) {
    if (plain) fault("a line without comma or quote refused", line);
    return 0;
  }
  if (name->size() > line.size()) fault("name longer than the line", line);
  if (line.find(*name) == std::string_view::npos) fault("name not taken from the line", line);

  const std::size_t start = firstNonBlank(line);
  const bool quoted = start < line.size() && line[start] == '"';
  if (quoted) {
    if (name->find('"') != std::string::npos) fault("quote inside a quoted name", line);
    // The same name typed in quotes again is taken as it is, blanks and commas included.
    if (lapo::takeNameItem("\"" + *name + "\"") != name) fault("quoted name not stable", line);
    return 0;
  }
  if (name->find(',') != std::string::npos) fault("comma in a bare name", line);
  if (!name->empty()) {
    const std::string_view last = lastCharacter(*name);
    if (last == " " || last == "\x81\x40") fault("bare name keeps a trailing space", line);
  }
  // A bare name has no leading blanks, no trailing spaces and no comma: typed again it is itself.
  if (lapo::takeNameItem(*name) != name) fault("bare name not stable", line);
  return 0;
}
