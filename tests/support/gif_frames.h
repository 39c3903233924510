// A GIF read back with giflib's own decoder (DGifSlurp): each frame's rectangle, its timing and
// its colours, and the picture the frames make when they are shown one after another.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace lapo::testing {

// A pixel that a frame leaves as it was (its see-through index); never a colour (0x00RRGGBB).
inline constexpr std::uint32_t kSeeThrough = 0xFF000000u;

struct GifFrame {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  int delay = 0;                      // hundredths of a second
  int disposal = 0;                   // giflib's DISPOSE_* value
  bool ownTable = false;              // the frame brings its own colour table
  std::vector<std::uint32_t> pixels;  // width x height, 0x00RRGGBB or kSeeThrough
};

struct DecodedGif {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> globalTable;  // the global colour table's shades, in order
  std::vector<GifFrame> frames;
};

// Throws std::runtime_error when giflib cannot read `bytes`.
DecodedGif decodeGif(std::string_view bytes);

// Draws `frame` over `picture` (`width` pixels a row), leaving its see-through pixels.
void showFrame(const GifFrame& frame, std::vector<std::uint32_t>& picture, int width);

}  // namespace lapo::testing
