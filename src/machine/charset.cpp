// The screen's character set, Shift-JIS (CP932), to and from UTF-8 through iconv, and the byte
// classes that decide how many cells a character takes.
#include "machine/charset.h"

#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace lapo {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

// One iconv conversion descriptor, closed when it goes.
class Converter {
 public:
  Converter(const char* to, const char* from) : handle_(iconv_open(to, from)) {
    if (handle_ == kInvalid) {
      throw CharsetError(std::string("cannot convert from ") + from + " to " + to + ": " +
                         std::strerror(errno));
    }
  }
  ~Converter() { iconv_close(handle_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  enum class Stop { kDone, kInvalid, kIncomplete };

  // Converts as much of `in` as it can, appending to `out`; `in` keeps what is left, starting
  // with the sequence that stopped the conversion.
  Stop convert(std::string_view& in, std::string& out) {
    char buffer[1024];
    while (!in.empty()) {
      char* inPtr = const_cast<char*>(in.data());
      std::size_t inLeft = in.size();
      char* outPtr = buffer;
      std::size_t outLeft = sizeof buffer;
      const std::size_t result = iconv(handle_, &inPtr, &inLeft, &outPtr, &outLeft);
      const int error = errno;
      out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
      in.remove_prefix(in.size() - inLeft);
      if (result != static_cast<std::size_t>(-1)) continue;
      if (error == E2BIG) continue;
      reset();
      return error == EINVAL ? Stop::kIncomplete : Stop::kInvalid;
    }
    return Stop::kDone;
  }

 private:
  static inline const iconv_t kInvalid = reinterpret_cast<iconv_t>(std::intptr_t{-1});

  void reset() { iconv(handle_, nullptr, nullptr, nullptr, nullptr); }

  iconv_t handle_;
};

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

// The first character iconv cannot take, for the error message.
std::string describeFailure(std::string_view rest) {
  std::string_view character = rest;
  skipUtf8Character(rest);
  character = character.substr(0, character.size() - rest.size());
  return "cannot convert \"" + std::string(character) + "\" to Shift-JIS";
}

}  // namespace

std::optional<std::string> tryToShiftJis(std::string_view utf8) {
  Converter converter("CP932", "UTF-8");
  std::string out;
  if (converter.convert(utf8, out) != Converter::Stop::kDone) return std::nullopt;
  return out;
}

std::string toShiftJis(std::string_view utf8) {
  Converter converter("CP932", "UTF-8");
  std::string out;
  std::string_view rest = utf8;
  if (converter.convert(rest, out) != Converter::Stop::kDone) {
    throw CharsetError(describeFailure(rest));
  }
  return out;
}

std::string toShiftJisDropping(std::string_view utf8) {
  Converter converter("CP932", "UTF-8");
  std::string out;
  while (converter.convert(utf8, out) != Converter::Stop::kDone) skipUtf8Character(utf8);
  return out;
}

std::string fromShiftJis(std::string_view sjis) {
  Converter converter("UTF-8", "CP932");
  std::string out;
  while (converter.convert(sjis, out) != Converter::Stop::kDone) {
    // A lead byte with a valid trail is one undefined character; anything else is one bad byte.
    out += kReplacement;
    sjis.remove_prefix(static_cast<std::size_t>(charLength(sjis, 0)));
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

}  // namespace lapo
