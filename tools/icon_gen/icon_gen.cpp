// Build-time icon maker: builds the game's image bank on a machine nobody watches and writes
// the car heading right, scaled up by whole numbers, as a PNG icon with a clear background, or
// as a C++ source holding the same pixels, which the window sets as its own icon.
//
// usage: lapo_icon_gen SIZE OUTPUT.png
//        lapo_icon_gen SIZE OUTPUT.cpp

#include <png.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "headless/null_host.h"
#include "images/image_bank.h"
#include "machine/screen_services.h"

namespace {

using lapo::Image;

constexpr int kIconHeading = 3;  // the car as the race starts, heading right

struct Rgba {
  png_byte red, green, blue, alpha;
};

// The part of the picture that is not background.
struct Bounds {
  int left, top, width, height;
};

Bounds carBounds(const Image& car) {
  int left = car.width(), top = car.height(), right = -1, bottom = -1;
  for (int y = 0; y < car.height(); ++y) {
    for (int x = 0; x < car.width(); ++x) {
      if (car.at(x, y) == 0) continue;
      left = std::min(left, x);
      top = std::min(top, y);
      right = std::max(right, x);
      bottom = std::max(bottom, y);
    }
  }
  if (right < 0) throw std::runtime_error("the car picture is empty");
  return {left, top, right - left + 1, bottom - top + 1};
}

// The car in the palette the game sets at start-up, scaled up by a whole number and centred;
// colour 0, the background, becomes clear.
std::vector<Rgba> iconPixels(const Image& car, const lapo::Palette& palette, int size) {
  const Bounds bounds = carBounds(car);
  const int scale = std::max(1, size / std::max(bounds.width, bounds.height));
  const int left = (size - bounds.width * scale) / 2;
  const int top = (size - bounds.height * scale) / 2;
  std::vector<Rgba> pixels(static_cast<std::size_t>(size * size), Rgba{0, 0, 0, 0});
  for (int y = 0; y < bounds.height * scale; ++y) {
    for (int x = 0; x < bounds.width * scale; ++x) {
      const int colour = car.at(bounds.left + x / scale, bounds.top + y / scale);
      if (colour == 0) continue;
      const lapo::PaletteEntry& entry = palette.entry(colour);
      pixels[static_cast<std::size_t>((top + y) * size + left + x)] =
          Rgba{static_cast<png_byte>(entry.red * 17), static_cast<png_byte>(entry.green * 17),
               static_cast<png_byte>(entry.blue * 17), 255};
    }
  }
  return pixels;
}

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

class PngWriter {
 public:
  PngWriter() : png_(png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr)) {
    if (png_ != nullptr) info_ = png_create_info_struct(png_);
    if (png_ == nullptr || info_ == nullptr) throw std::runtime_error("libpng failed to start");
  }
  ~PngWriter() { png_destroy_write_struct(&png_, &info_); }
  PngWriter(const PngWriter&) = delete;
  PngWriter& operator=(const PngWriter&) = delete;

  void write(const std::string& path, const std::vector<Rgba>& pixels, int size) {
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) throw std::runtime_error("cannot write " + path);
    if (setjmp(png_jmpbuf(png_)) != 0) throw std::runtime_error("cannot write " + path);
    png_init_io(png_, file.get());
    const auto side = static_cast<png_uint_32>(size);
    png_set_IHDR(png_, info_, side, side, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png_, info_);
    for (int y = 0; y < size; ++y) {
      const Rgba* row = pixels.data() + static_cast<std::size_t>(y * size);
      png_write_row(png_, reinterpret_cast<png_const_bytep>(row));
    }
    png_write_end(png_, nullptr);
  }

 private:
  png_structp png_ = nullptr;
  png_infop info_ = nullptr;
};

// The pixels as 0xAARRGGBB words, row by row, in the function the window program calls.
void writeSource(const std::string& path, const std::vector<Rgba>& pixels, int size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << "// The window's icon, the car as the desktop icon shows it: drawn by lapo_icon_gen.\n"
      << "#include \"programs/window_icon.h\"\n\n"
      << "namespace lapo {\n\n"
      << "namespace {\n"
      << "constexpr std::uint32_t kPixels[] = {";
  char word[16];
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    const Rgba& pixel = pixels[i];
    std::snprintf(word, sizeof word, "0x%02x%02x%02x%02xU,", pixel.alpha, pixel.red, pixel.green,
                  pixel.blue);
    out << (i % 8 == 0 ? "\n    " : " ") << word;
  }
  out << "\n};\n"
      << "}  // namespace\n\n"
      << "WindowIcon windowIcon() {\n"
      << "  return {" << size << ", kPixels};\n"
      << "}\n\n"
      << "}  // namespace lapo\n";
  out.close();
  if (!out) throw std::runtime_error("cannot write " + path);
}

bool endsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  int size = 0;
  const std::string sizeText = argc == 3 ? argv[1] : "";
  const auto [end, error] =
      std::from_chars(sizeText.data(), sizeText.data() + sizeText.size(), size);
  if (argc != 3 || error != std::errc() || end != sizeText.data() + sizeText.size() || size < 16) {
    std::cerr << "usage: lapo_icon_gen SIZE OUTPUT.png|OUTPUT.cpp (SIZE at least 16)\n";
    return 2;
  }
  try {
    // Nobody watches, types or listens while the bank is built.
    lapo::NullHost host;
    lapo::ScreenServices screen(host);
    lapo::GameState state;
    lapo::ImageBank bank;
    screen.setPalette(0, 0, 0, 1);
    screen.setPalette(15, 0, 0, 4);
    state.frameDelay = 500;
    lapo::buildImageBank(screen, state, bank);
    const Image& car = bank.car(kIconHeading);
    if (car.width() == 0) throw std::runtime_error("the image bank holds no car");
    const std::vector<Rgba> pixels = iconPixels(car, screen.machine().palette, size);
    if (endsWith(argv[2], ".cpp")) {
      writeSource(argv[2], pixels, size);
    } else {
      PngWriter().write(argv[2], pixels, size);
    }
  } catch (const std::exception& failure) {
    std::cerr << "lapo_icon_gen: " << failure.what() << '\n';
    return 1;
  }
  return 0;
}
