// Reading a GIF back through giflib.
#include "support/gif_frames.h"

#include <gif_lib.h>

#include <cstring>
#include <stdexcept>
#include <string>

namespace lapo::testing {

namespace {

struct Reader {
  std::string_view bytes;
  std::size_t at = 0;
};

int readBytes(GifFileType* gif, GifByteType* out, int length) {
  auto* reader = static_cast<Reader*>(gif->UserData);
  const std::size_t n =
      std::min(static_cast<std::size_t>(length), reader->bytes.size() - reader->at);
  std::memcpy(out, reader->bytes.data() + reader->at, n);
  reader->at += n;
  return static_cast<int>(n);
}

std::uint32_t shadeOf(const GifColorType& colour) {
  return (std::uint32_t{colour.Red} << 16) | (std::uint32_t{colour.Green} << 8) | colour.Blue;
}

}  // namespace

DecodedGif decodeGif(std::string_view bytes) {
  Reader reader{bytes};
  int error = 0;
  GifFileType* gif = DGifOpen(&reader, readBytes, &error);
  if (gif == nullptr) throw std::runtime_error(GifErrorString(error));
  if (DGifSlurp(gif) != GIF_OK) {
    const std::string why = GifErrorString(gif->Error);
    DGifCloseFile(gif, &error);
    throw std::runtime_error(why);
  }
  DecodedGif decoded;
  decoded.width = gif->SWidth;
  decoded.height = gif->SHeight;
  for (int c = 0; gif->SColorMap != nullptr && c < gif->SColorMap->ColorCount; ++c) {
    decoded.globalTable.push_back(shadeOf(gif->SColorMap->Colors[c]));
  }
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& image = gif->SavedImages[i];
    GraphicsControlBlock timing{};
    timing.TransparentColor = NO_TRANSPARENT_COLOR;
    DGifSavedExtensionToGCB(gif, i, &timing);
    const ColorMapObject* map =
        image.ImageDesc.ColorMap != nullptr ? image.ImageDesc.ColorMap : gif->SColorMap;
    GifFrame frame{image.ImageDesc.Left,
                   image.ImageDesc.Top,
                   image.ImageDesc.Width,
                   image.ImageDesc.Height,
                   timing.DelayTime,
                   timing.DisposalMode,
                   image.ImageDesc.ColorMap != nullptr,
                   {}};
    const std::size_t count = static_cast<std::size_t>(frame.width) * frame.height;
    frame.pixels.reserve(count);
    for (std::size_t p = 0; p < count; ++p) {
      const int index = image.RasterBits[p];
      if (map == nullptr || index >= map->ColorCount) {
        DGifCloseFile(gif, &error);
        throw std::runtime_error("a pixel outside its colour table");
      }
      frame.pixels.push_back(index == timing.TransparentColor ? kSeeThrough
                                                              : shadeOf(map->Colors[index]));
    }
    decoded.frames.push_back(std::move(frame));
  }
  DGifCloseFile(gif, &error);
  return decoded;
}

void showFrame(const GifFrame& frame, std::vector<std::uint32_t>& picture, int width) {
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) {
      const std::uint32_t pixel = frame.pixels[static_cast<std::size_t>(y * frame.width + x)];
      if (pixel != kSeeThrough) {
        picture[static_cast<std::size_t>((frame.top + y) * width + frame.left + x)] = pixel;
      }
    }
  }
}

}  // namespace lapo::testing
