// Writes what the screen shows to a PNG file through libpng's simplified interface, which
// keeps libpng's longjmp error handling away from C++ code. A build without libpng (the
// browser's) writes no PNG.
#include "headless/png_writer.h"
#include "machine/utf8_path.h"

#ifndef LAPO_NO_PNG
#include <png.h>
#endif

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace lapo {

#ifdef LAPO_NO_PNG

void writePng(const std::filesystem::path& /*path*/, PictureView /*rgb*/) {}

#else

void writePng(const std::filesystem::path& path, PictureView rgb) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(rgb.size() * 3);
  for (const std::uint32_t word : rgb) {
    bytes.push_back(static_cast<std::uint8_t>(word >> 16));
    bytes.push_back(static_cast<std::uint8_t>(word >> 8));
    bytes.push_back(static_cast<std::uint8_t>(word));
  }

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = kScreenWidth;
  image.height = kScreenHeight;
  image.format = PNG_FORMAT_RGB;
#ifdef _WIN32
  // libpng opens files by narrow names only, and Windows' paths are wide.
  std::FILE* file = _wfopen(path.c_str(), L"wb");
  bool written =
      file != nullptr && png_image_write_to_stdio(&image, file, 0, bytes.data(), 0, nullptr) != 0;
  if (file != nullptr && std::fclose(file) != 0) written = false;
#else
  const bool written =
      png_image_write_to_file(&image, path.c_str(), 0, bytes.data(), 0, nullptr) != 0;
#endif
  if (!written) {
    const std::string reason =
        image.message[0] != '\0' ? image.message : "the file cannot be written";
    png_image_free(&image);
    throw std::runtime_error("cannot write PNG " + utf8Text(path) + ": " + reason);
  }
}

#endif

}  // namespace lapo
