// Building a clip's frames from the pictures shown and writing them with giflib, which does the
// LZW coding. A build without giflib (LAPO_NO_GIF) keeps the frames and encodes none.
#include "headless/gif_clip.h"

#ifndef LAPO_NO_GIF
#include <gif_lib.h>
#endif

#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <stdexcept>
#include <unordered_map>

#include "machine/utf8_path.h"

namespace lapo {

namespace {

// Never a shade: pixels are 0x00RRGGBB.
constexpr std::uint32_t kUnchanged = 0xFF000000u;
// A colour table holds 256 entries, and one stands for "as it was".
constexpr std::size_t kMostColours = 255;

std::span<const std::uint32_t> rowOf(std::span<const std::uint32_t> picture, int y) {
  return picture.subspan(static_cast<std::size_t>(y) * kScreenWidth, kScreenWidth);
}

bool sameRow(std::span<const std::uint32_t> a, std::span<const std::uint32_t> b) {
  return std::memcmp(a.data(), b.data(), a.size_bytes()) == 0;
}

}  // namespace

GifClip::GifClip(std::span<const std::uint32_t> firstColours) {
  for (const std::uint32_t colour : firstColours) {
    if (std::find(firstColours_.begin(), firstColours_.end(), colour) == firstColours_.end())
      firstColours_.push_back(colour);
  }
}

void GifClip::add(std::span<const std::uint32_t, kComposedPixels> picture, std::int64_t centis,
                  const ComposedRows* rows) {
  if (frames_.empty()) {
    shown_.assign(picture.begin(), picture.end());
    frames_.push_back({0, 0, kScreenWidth, kScreenHeight, shown_, centis});
    return;
  }
  int top = kScreenHeight;
  int bottom = -1;
  int left = kScreenWidth;
  int right = -1;
  for (int y = 0; y < kScreenHeight; ++y) {
    if (rows != nullptr && !rows->test(static_cast<std::size_t>(y))) continue;
    const auto now = rowOf(picture, y);
    const auto before = rowOf(shown_, y);
    if (sameRow(now, before)) continue;
    top = std::min(top, y);
    bottom = y;
    int x = 0;
    while (now[static_cast<std::size_t>(x)] == before[static_cast<std::size_t>(x)]) ++x;
    left = std::min(left, x);
    x = kScreenWidth - 1;
    while (now[static_cast<std::size_t>(x)] == before[static_cast<std::size_t>(x)]) --x;
    right = std::max(right, x);
  }
  if (bottom < 0) return;
  Frame frame{left, top, right - left + 1, bottom - top + 1, {}, centis};
  frame.pixels.reserve(static_cast<std::size_t>(frame.width) * frame.height);
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      const auto at = static_cast<std::size_t>(y * kScreenWidth + x);
      frame.pixels.push_back(picture[at] == shown_[at] ? kUnchanged : picture[at]);
      shown_[at] = picture[at];
    }
  }
  frames_.push_back(std::move(frame));
}

void writeWholeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::random_device random;
  std::filesystem::path part = path;
  part += ".part" + std::to_string(random() % 1000000);
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
      std::error_code ignored;
      std::filesystem::remove(part, ignored);
      throw std::runtime_error("cannot write the clip " + utf8Text(path));
    }
  }
  std::error_code failed;
  std::filesystem::rename(part, path, failed);
  if (failed) {
    std::error_code ignored;
    std::filesystem::remove(part, ignored);
    throw std::runtime_error("cannot write the clip " + utf8Text(path) + ": " + failed.message());
  }
}

#ifdef LAPO_NO_GIF

bool clipsWritten() {
  return false;
}

std::string GifClip::encode(std::int64_t /*endCentis*/, int /*scale*/) const {
  throw std::runtime_error("this build writes no clips");
}

#else

bool clipsWritten() {
  return true;
}

namespace {

struct MapFree {
  void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};
using ColourMap = std::unique_ptr<ColorMapObject, MapFree>;

// A colour table: its colours in order, and the index that stands for "as it was" after them.
class ColourTable {
 public:
  bool has(std::uint32_t colour) const { return index_.contains(colour); }
  std::size_t size() const { return colours_.size(); }
  void put(std::uint32_t colour) {
    if (colour == kUnchanged || has(colour)) return;
    index_.emplace(colour, static_cast<GifPixelType>(colours_.size()));
    colours_.push_back(colour);
  }
  GifPixelType indexOf(std::uint32_t colour) const {
    return colour == kUnchanged ? see() : index_.at(colour);
  }
  GifPixelType see() const { return static_cast<GifPixelType>(colours_.size()); }
  ColourMap map() const {
    int entries = 2;
    while (entries < static_cast<int>(colours_.size()) + 1) entries *= 2;
    std::vector<GifColorType> shades(static_cast<std::size_t>(entries), GifColorType{0, 0, 0});
    for (std::size_t i = 0; i < colours_.size(); ++i) {
      shades[i] = {static_cast<GifByteType>(colours_[i] >> 16),
                   static_cast<GifByteType>(colours_[i] >> 8),
                   static_cast<GifByteType>(colours_[i])};
    }
    return ColourMap(GifMakeMapObject(entries, shades.data()));
  }

 private:
  std::unordered_map<std::uint32_t, GifPixelType> index_;
  std::vector<std::uint32_t> colours_;
};

int appendBytes(GifFileType* gif, const GifByteType* bytes, int length) {
  static_cast<std::string*>(gif->UserData)
      ->append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length));
  return length;
}

// The encoder and its output; closed (the trailer written) by close(), or freed unwritten.
class GifOut {
 public:
  GifOut() {
    int error = 0;
    gif_ = EGifOpen(&bytes_, appendBytes, &error);
    if (gif_ == nullptr) fail(error);
    EGifSetGifVersion(gif_, true);
  }
  ~GifOut() {
    if (gif_ != nullptr) EGifCloseFile(gif_, nullptr);
  }
  GifOut(const GifOut&) = delete;
  GifOut& operator=(const GifOut&) = delete;

  GifFileType* get() const { return gif_; }
  void check(int result) const {
    if (result != GIF_OK) fail(gif_->Error);
  }
  std::string close() {
    int error = 0;
    const int result = EGifCloseFile(gif_, &error);
    gif_ = nullptr;
    if (result != GIF_OK) fail(error);
    return std::move(bytes_);
  }

 private:
  [[noreturn]] static void fail(int error) {
    const char* words = GifErrorString(error);
    throw std::runtime_error(std::string("cannot make the clip: ") +
                             (words != nullptr ? words : "giflib failed"));
  }
  std::string bytes_;
  GifFileType* gif_ = nullptr;
};

// Loops for ever, as a clip on a page is watched.
void putLoop(const GifOut& out) {
  static const char kApplication[] = "NETSCAPE2.0";
  static const GifByteType kForever[] = {1, 0, 0};
  out.check(EGifPutExtensionLeader(out.get(), APPLICATION_EXT_FUNC_CODE));
  out.check(EGifPutExtensionBlock(out.get(), 11, kApplication));
  out.check(EGifPutExtensionBlock(out.get(), 3, kForever));
  out.check(EGifPutExtensionTrailer(out.get()));
}

void putTiming(GifOut& out, std::int64_t delay, int see) {
  GraphicsControlBlock block{};
  block.DisposalMode = DISPOSE_DO_NOT;
  block.UserInputFlag = false;
  block.DelayTime = static_cast<int>(delay);
  block.TransparentColor = see;
  GifByteType bytes[4];
  const auto length = EGifGCBToExtension(&block, bytes);
  out.check(EGifPutExtension(out.get(), GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), bytes));
}

struct Band {
  int left, top, width, height;
  std::vector<std::uint32_t> pixels;  // width x height
};

// One rectangle, `delay` hundredths standing, each pixel `scale` x `scale`, its colours from
// `global` or, when they are not all there, a table of its own.
void putBand(GifOut& out, const Band& band, std::int64_t delay, int scale,
             const ColourTable& global, bool first) {
  ColourTable local;
  const bool own = !std::all_of(band.pixels.begin(), band.pixels.end(),
                                [&](std::uint32_t c) { return c == kUnchanged || global.has(c); });
  if (own) {
    for (const std::uint32_t colour : band.pixels) local.put(colour);
  }
  const ColourTable& table = own ? local : global;
  putTiming(out, delay, first ? NO_TRANSPARENT_COLOR : table.see());
  const ColourMap map = own ? table.map() : nullptr;
  out.check(EGifPutImageDesc(out.get(), band.left * scale, band.top * scale, band.width * scale,
                             band.height * scale, false, map.get()));
  std::vector<GifPixelType> line(static_cast<std::size_t>(band.width * scale));
  for (int y = 0; y < band.height; ++y) {
    for (int x = 0; x < band.width; ++x) {
      const GifPixelType index =
          table.indexOf(band.pixels[static_cast<std::size_t>(y * band.width + x)]);
      std::fill_n(line.begin() + x * scale, scale, index);
    }
    for (int copy = 0; copy < scale; ++copy) {
      out.check(EGifPutLine(out.get(), line.data(), static_cast<int>(line.size())));
    }
  }
}

// The colours of `count` pixels from `from` on, put into `table`.
void putAll(ColourTable& table, std::span<const std::uint32_t> pixels, std::size_t from,
            std::size_t count) {
  for (std::size_t i = from; i < from + count; ++i) table.put(pixels[i]);
}

// The frame's rectangle cut, where it holds more colours than a table takes, into bands of
// whole rows that do not, top to bottom; a row of too many colours alone goes in pieces.
std::vector<Band> bandsOf(int left, int top, int width, int height,
                          std::span<const std::uint32_t> pixels) {
  const auto w = static_cast<std::size_t>(width);
  const auto part = [&](int x, int y, int across, int rows) {
    Band band{left + x, top + y, across, rows, {}};
    for (int row = y; row < y + rows; ++row) {
      const auto from = pixels.begin() + static_cast<std::ptrdiff_t>(row * w + x);
      band.pixels.insert(band.pixels.end(), from, from + across);
    }
    return band;
  };
  std::vector<Band> bands;
  int first = 0;  // the first row of the band being gathered
  ColourTable gathered;
  for (int y = 0; y < height; ++y) {
    ColourTable more = gathered;
    putAll(more, pixels, y * w, w);
    if (more.size() <= kMostColours) {
      gathered = std::move(more);
      continue;
    }
    if (y > first) bands.push_back(part(0, first, width, y - first));
    ColourTable row;
    putAll(row, pixels, y * w, w);
    if (row.size() <= kMostColours) {
      first = y;
      gathered = std::move(row);
      continue;
    }
    int from = 0;
    ColourTable piece;
    for (int x = 0; x < width; ++x) {
      ColourTable wider = piece;
      wider.put(pixels[y * w + x]);
      if (wider.size() > kMostColours) {
        bands.push_back(part(from, y, x - from, 1));
        from = x;
        wider = ColourTable();
        wider.put(pixels[y * w + x]);
      }
      piece = std::move(wider);
    }
    bands.push_back(part(from, y, width - from, 1));
    first = y + 1;
    gathered = ColourTable();
  }
  if (first < height) bands.push_back(part(0, first, width, height - first));
  return bands;
}

}  // namespace

std::string GifClip::encode(std::int64_t endCentis, int scale) const {
  if (frames_.empty()) throw std::runtime_error("the clip has no picture");
  // The palette's shades first, then every colour shown, as long as the table takes them;
  // a frame with others brings its own table.
  ColourTable global;
  for (const std::uint32_t colour : firstColours_) global.put(colour);
  for (const Frame& frame : frames_) {
    ColourTable more = global;
    for (const std::uint32_t colour : frame.pixels) more.put(colour);
    if (more.size() <= kMostColours) global = std::move(more);
  }
  GifOut out;
  const ColourMap map = global.map();
  out.check(
      EGifPutScreenDesc(out.get(), kScreenWidth * scale, kScreenHeight * scale, 8, 0, map.get()));
  putLoop(out);
  for (std::size_t i = 0; i < frames_.size(); ++i) {
    const Frame& frame = frames_[i];
    const std::int64_t until = i + 1 < frames_.size() ? frames_[i + 1].centis : endCentis;
    std::int64_t delay = std::max<std::int64_t>(until - frame.centis, 0);
    // A rectangle of more colours than a table holds goes in bands, shown at once.
    const std::vector<Band> bands =
        bandsOf(frame.left, frame.top, frame.width, frame.height, frame.pixels);
    for (std::size_t b = 0; b < bands.size(); ++b) {
      const bool last = b + 1 == bands.size();
      putBand(out, bands[b], last ? std::min(delay, kLongestGifDelay) : 0, scale, global, i == 0);
    }
    // A wait longer than a frame stands is carried on by frames of one pixel as it was.
    for (delay -= kLongestGifDelay; delay > 0; delay -= kLongestGifDelay) {
      putBand(out, {0, 0, 1, 1, {kUnchanged}}, std::min(delay, kLongestGifDelay), 1, global, false);
    }
  }
  return out.close();
}

#endif

}  // namespace lapo
