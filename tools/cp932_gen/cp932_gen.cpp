// Writes the screen's character set, CP932, as two C++ tables taken from the C library's iconv
// when the program is built: every code to its Unicode character, and every Unicode character
// that has a code to that code. The program converts through these tables alone, so every host
// converts exactly alike, whether or not its C library knows CP932.
//
//   cp932_gen OUT.cpp
#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct Pair {
  std::uint32_t from;
  std::uint32_t to;
};

class Converter {
 public:
  Converter(const char* to, const char* from) : handle_(iconv_open(to, from)) {
    if (handle_ == reinterpret_cast<iconv_t>(std::intptr_t{-1})) {
      throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
    }
  }
  ~Converter() { iconv_close(handle_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // The whole of `in` converted, or nothing when iconv stops short of its end.
  std::optional<std::string> convert(const std::string& in) {
    iconv(handle_, nullptr, nullptr, nullptr, nullptr);
    char buffer[16];
    char* inPtr = const_cast<char*>(in.data());
    std::size_t inLeft = in.size();
    char* outPtr = buffer;
    std::size_t outLeft = sizeof buffer;
    if (iconv(handle_, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1) ||
        inLeft != 0) {
      return std::nullopt;
    }
    return std::string(buffer, static_cast<std::size_t>(outPtr - buffer));
  }

 private:
  iconv_t handle_;
};

std::string utf8Of(std::uint32_t cp) {
  std::string out;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return out;
}

// The one Unicode character that `utf32` (UTF-32LE) holds, or nothing.
std::optional<std::uint32_t> singleCharacter(const std::optional<std::string>& utf32) {
  if (!utf32 || utf32->size() != 4) return std::nullopt;
  std::uint32_t cp = 0;
  for (int i = 3; i >= 0; --i) cp = cp << 8 | static_cast<unsigned char>((*utf32)[i]);
  return cp;
}

std::vector<Pair> decodings() {
  Converter decoder("UTF-32LE", "CP932");
  std::vector<Pair> pairs;
  std::vector<Pair> doubles;
  for (std::uint32_t lead = 0; lead < 256; ++lead) {
    const std::string one(1, static_cast<char>(lead));
    if (const auto cp = singleCharacter(decoder.convert(one))) {
      pairs.push_back({lead, *cp});
      continue;
    }
    for (std::uint32_t trail = 0; trail < 256; ++trail) {
      const std::string two = one + static_cast<char>(trail);
      if (const auto cp = singleCharacter(decoder.convert(two))) {
        doubles.push_back({lead << 8 | trail, *cp});
      }
    }
  }
  pairs.insert(pairs.end(), doubles.begin(), doubles.end());
  return pairs;
}

// Every character with a code, and in `silent` the runs of characters iconv takes in and writes
// nothing for (the tag characters), as first and last.
std::vector<Pair> encodings(std::vector<Pair>& silent) {
  Converter encoder("CP932", "UTF-8");
  std::vector<Pair> pairs;
  for (std::uint32_t cp = 0; cp <= 0x10FFFF; ++cp) {
    if (cp >= 0xD800 && cp < 0xE000) continue;
    const auto code = encoder.convert(utf8Of(cp));
    if (code && code->empty()) {
      if (silent.empty() || silent.back().to + 1 != cp) {
        silent.push_back({cp, cp});
      } else {
        silent.back().to = cp;
      }
      continue;
    }
    if (!code || code->size() > 2) continue;
    std::uint32_t value = 0;
    for (const char byte : *code) value = value << 8 | static_cast<unsigned char>(byte);
    pairs.push_back({cp, value});
  }
  return pairs;
}

void writeTable(std::ostream& out, const char* name, const std::vector<Pair>& pairs,
                const char* type = "Cp932Pair", std::uint32_t widest = 0xFFFF) {
  out << "constexpr " << type << " " << name << "Pairs[] = {\n";
  int column = 0;
  for (const Pair& pair : pairs) {
    if (pair.from > widest || pair.to > widest) {
      throw std::runtime_error("a CP932 code or character outside 16 bits");
    }
    char entry[32];
    std::snprintf(entry, sizeof entry, "{0x%04X,0x%04X},", static_cast<unsigned>(pair.from),
                  static_cast<unsigned>(pair.to));
    out << entry << (++column % 6 == 0 ? "\n" : "");
  }
  out << "};\n";
  out << "const std::span<const " << type << "> " << name << "(" << name << "Pairs);\n\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: cp932_gen OUT.cpp\n";
    return 2;
  }
  try {
    const std::vector<Pair> decoding = decodings();
    std::vector<Pair> silent;
    const std::vector<Pair> encoding = encodings(silent);
    if (decoding.size() < 7000 || encoding.size() < 7000) {
      throw std::runtime_error("iconv's CP932 is too small to be CP932");
    }
    std::ofstream out(argv[1], std::ios::trunc);
    out << "// Generated by cp932_gen from the C library's iconv. Do not edit.\n"
        << "#include \"machine/cp932_table.h\"\n\nnamespace lapo {\n\n";
    writeTable(out, "kCp932Decoding", decoding);
    writeTable(out, "kCp932Encoding", encoding);
    writeTable(out, "kCp932Silent", silent, "Cp932Run", 0x10FFFF);
    out << "}  // namespace lapo\n";
    out.close();
    if (!out) throw std::runtime_error(std::string("cannot write ") + argv[1]);
  } catch (const std::exception& error) {
    std::cerr << "cp932_gen: " << error.what() << '\n';
    return 1;
  }
  return 0;
}
