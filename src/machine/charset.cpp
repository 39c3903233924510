// The screen's character set, Shift-JIS (CP932), to and from UTF-8 through the tables made from
// iconv when the program was built, and the byte classes that decide how many cells a character
// takes.
#include "machine/charset.h"

#include <algorithm>
#include <cstdint>
#include <span>

#include "machine/cp932_table.h"

namespace lapo {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

std::optional<std::uint16_t> lookUp(std::span<const Cp932Pair> table, std::uint32_t from) {
  if (from > 0xFFFF) return std::nullopt;
  const auto found =
      std::lower_bound(table.begin(), table.end(), from,
                       [](const Cp932Pair& pair, std::uint32_t key) { return pair.from < key; });
  if (found == table.end() || found->from != from) return std::nullopt;
  return found->to;
}

// Bytes of the UTF-8 sequence that starts with `lead`; a stray byte counts as one.
std::size_t utf8Length(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

void skipUtf8Character(std::string_view& in) {
  const std::size_t length = utf8Length(static_cast<unsigned char>(in.front()));
  std::size_t skip = 1;
  while (skip < length && skip < in.size() &&
         (static_cast<unsigned char>(in[skip]) & 0xC0) == 0x80) {
    ++skip;
  }
  in.remove_prefix(skip);
}

// The well-formed UTF-8 character at the front of `in`, its bytes in `length`: no overlong
// forms, no surrogates, nothing past U+10FFFF. Nothing for anything else, a cut-off sequence
// included.
std::optional<std::uint32_t> decodeUtf8(std::string_view in, std::size_t& length) {
  const auto byte = [&in](std::size_t i) { return static_cast<unsigned char>(in[i]); };
  const unsigned char lead = byte(0);
  length = 1;
  if (lead < 0x80) return lead;
  if (lead < 0xC2 || lead > 0xF4) return std::nullopt;
  length = utf8Length(lead);
  if (in.size() < length) return std::nullopt;
  // The second byte's range narrows after E0, ED, F0 and F4.
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead == 0xE0) low = 0xA0;
  if (lead == 0xED) high = 0x9F;
  if (lead == 0xF0) low = 0x90;
  if (lead == 0xF4) high = 0x8F;
  if (byte(1) < low || byte(1) > high) return std::nullopt;
  std::uint32_t code = lead & (0x7Fu >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return std::nullopt;
    code = code << 6 | (byte(i) & 0x3Fu);
  }
  return code;
}

void appendUtf8(std::string& out, std::uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// Converts the character at the front of `in` onto `out` and takes it off `in`; false, with
// both as they were, for a character that is malformed or has no Shift-JIS code.
bool encodeOne(std::string_view& in, std::string& out) {
  std::size_t length = 0;
  const auto character = decodeUtf8(in, length);
  if (!character) return false;
  const auto isSilent = [character](const Cp932Run& run) {
    return *character >= run.first && *character <= run.last;
  };
  if (std::any_of(kCp932Silent.begin(), kCp932Silent.end(), isSilent)) {
    in.remove_prefix(length);
    return true;
  }
  const auto code = lookUp(kCp932Encoding, *character);
  if (!code) return false;
  if (*code > 0xFF) out += static_cast<char>(*code >> 8);
  out += static_cast<char>(*code & 0xFF);
  in.remove_prefix(length);
  return true;
}

// The first character that has no Shift-JIS code, for the error message.
std::string describeFailure(std::string_view rest) {
  std::string_view character = rest;
  skipUtf8Character(rest);
  character = character.substr(0, character.size() - rest.size());
  return "cannot convert \"" + std::string(character) + "\" to Shift-JIS";
}

}  // namespace

// A Shift-JIS text is never longer than its UTF-8 form, and a UTF-8 text never more than
// three times its Shift-JIS form: each conversion makes its string once.
std::optional<std::string> tryToShiftJis(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  while (!utf8.empty()) {
    if (!encodeOne(utf8, out)) return std::nullopt;
  }
  return out;
}

std::string toShiftJis(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  while (!utf8.empty()) {
    if (!encodeOne(utf8, out)) throw CharsetError(describeFailure(utf8));
  }
  return out;
}

std::string toShiftJisDropping(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  while (!utf8.empty()) {
    if (!encodeOne(utf8, out)) skipUtf8Character(utf8);
  }
  return out;
}

std::string toShiftJisReplacing(std::string_view utf8, char mark) {
  std::string out;
  out.reserve(utf8.size());
  while (!utf8.empty()) {
    if (encodeOne(utf8, out)) continue;
    skipUtf8Character(utf8);
    out += mark;
  }
  return out;
}

std::string fromShiftJis(std::string_view sjis) {
  std::string out;
  out.reserve(sjis.size() * 3);
  while (!sjis.empty()) {
    const auto first = static_cast<std::uint8_t>(sjis[0]);
    std::optional<std::uint16_t> code = lookUp(kCp932Decoding, first);
    std::size_t length = 1;
    if (!code && sjis.size() > 1) {
      code = lookUp(kCp932Decoding,
                    static_cast<std::uint32_t>(first) << 8 | static_cast<std::uint8_t>(sjis[1]));
      length = 2;
    }
    if (code) {
      appendUtf8(out, *code);
    } else {
      // A lead byte with a valid trail is one undefined character; anything else is one bad byte.
      out += kReplacement;
      length = static_cast<std::size_t>(charLength(sjis, 0));
    }
    sjis.remove_prefix(length);
  }
  return out;
}

bool isLeadByte(std::uint8_t byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

bool isTrailByte(std::uint8_t byte) {
  return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFC);
}

int charLength(std::string_view sjis, std::size_t pos) {
  if (pos >= sjis.size()) return 0;
  const bool pair = pos + 1 < sjis.size() && isLeadByte(static_cast<std::uint8_t>(sjis[pos])) &&
                    isTrailByte(static_cast<std::uint8_t>(sjis[pos + 1]));
  return pair ? 2 : 1;
}

std::uint16_t charCode(std::string_view sjis, std::size_t pos, int length) {
  const auto lead = static_cast<std::uint8_t>(sjis[pos]);
  if (length != 2) return lead;
  return static_cast<std::uint16_t>(lead << 8 | static_cast<std::uint8_t>(sjis[pos + 1]));
}

}  // namespace lapo
