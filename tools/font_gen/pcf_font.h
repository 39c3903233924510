// Reads one bitmap font of 16-pixel rows from a gzipped PCF file: its glyphs by encoding, each
// placed in a 16-row cell at the font's baseline.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>

namespace lapo_tools {

constexpr int kGlyphHeight = 16;

using Rows = std::array<std::uint16_t, kGlyphHeight>;  // bit 15 is the leftmost pixel

struct GlyphBits {
  int width = 0;
  Rows rows{};
};

[[noreturn]] inline void fail(const std::string& message) {
  throw std::runtime_error(message);
}

// One PCF font: its glyphs by encoding (byte1 * 256 + byte2, or the character's number for a
// Unicode font), placed in a 16-row cell.
class PcfFont {
 public:
  explicit PcfFont(const std::string& path);

  const std::map<int, GlyphBits>& glyphs() const { return glyphs_; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::map<int, GlyphBits> glyphs_;
};

}  // namespace lapo_tools
