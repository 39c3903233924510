// An animated GIF of what the screen showed: the first picture whole, then each later one as only
// the rectangle that changed (what stayed the same inside it see-through), in the screen's colours.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "machine/compose.h"

namespace lapo {

// Whether this build can write clips (the browser's build may have no giflib).
bool clipsWritten();

// The longest a GIF frame can stand, in hundredths of a second; a longer wait is carried on by
// frames that change nothing.
inline constexpr std::int64_t kLongestGifDelay = 65535;

class GifClip {
 public:
  // The colours put first in the clip's colour table, in their order (the palette's shades).
  explicit GifClip(std::span<const std::uint32_t> firstColours = {});

  // `picture` (0x00RRGGBB words, 640 x 400) is what the screen shows from `centis` hundredths of
  // a second after the clip's start on; `rows`, when given, are the only rows that may differ
  // from the picture added before. A picture the same as the one before adds nothing.
  void add(std::span<const std::uint32_t, kComposedPixels> picture, std::int64_t centis,
           const ComposedRows* rows = nullptr);
  // The bytes of the GIF, the last picture standing until `endCentis`; each screen pixel drawn
  // `scale` x `scale`. Throws std::runtime_error when nothing was added or giflib fails.
  std::string encode(std::int64_t endCentis, int scale) const;

  std::size_t frames() const { return frames_.size(); }

 private:
  // A rectangle of the screen with its colours; kUnchanged marks what stays as it was.
  struct Frame {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    std::int64_t centis = 0;
  };

  std::vector<std::uint32_t> firstColours_;
  std::vector<Frame> frames_;
  std::vector<std::uint32_t> shown_;  // the picture the frames so far make
};

// Writes `bytes` to `path` through a new file beside it, renamed over `path` once whole, so that
// no half-written clip is ever left; throws std::runtime_error naming the file.
void writeWholeFile(const std::filesystem::path& path, const std::string& bytes);

}  // namespace lapo
