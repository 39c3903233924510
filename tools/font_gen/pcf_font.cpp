// Reads the gzipped PCF bitmap fonts: the table of contents, the font's ascent, the metrics, the
// bitmaps and the encodings, every offset checked against the file's size.
#include "pcf_font.h"

#include <zlib.h>

#include <array>
#include <utility>
#include <vector>

namespace lapo_tools {
namespace {

// PCF table types and format bits.
constexpr std::uint32_t kAccelerators = 1u << 1;
constexpr std::uint32_t kMetrics = 1u << 2;
constexpr std::uint32_t kBitmaps = 1u << 3;
constexpr std::uint32_t kEncodings = 1u << 5;
constexpr std::uint32_t kBdfAccelerators = 1u << 8;
constexpr std::uint32_t kCompressedMetrics = 0x100;
constexpr std::uint32_t kByteOrderMsb = 1u << 2;
constexpr std::uint32_t kBitOrderMsb = 1u << 3;

std::vector<std::uint8_t> readGzip(const std::string& path) {
  gzFile file = gzopen(path.c_str(), "rb");
  if (file == nullptr) fail("cannot open " + path);
  std::vector<std::uint8_t> data;
  std::array<std::uint8_t, 65536> buffer{};
  int got = 0;
  while ((got = gzread(file, buffer.data(), static_cast<unsigned>(buffer.size()))) > 0) {
    data.insert(data.end(), buffer.begin(), buffer.begin() + got);
  }
  const bool broken = got < 0;
  gzclose(file);
  if (broken) fail("cannot decompress " + path);
  return data;
}

// Reads integers of one table in the byte order its format names.
class TableReader {
 public:
  TableReader(const std::vector<std::uint8_t>& data, std::size_t offset, const std::string& name)
      : data_(data), pos_(offset), name_(name) {
    bigEndian_ = false;
    format_ = u32();
    bigEndian_ = (format_ & kByteOrderMsb) != 0;
  }

  std::uint32_t format() const { return format_; }
  std::size_t position() const { return pos_; }
  void seek(std::size_t pos) { pos_ = pos; }

  std::uint8_t u8() {
    need(1);
    return data_[pos_++];
  }
  std::uint16_t u16() {
    need(2);
    const std::uint16_t a = data_[pos_], b = data_[pos_ + 1];
    pos_ += 2;
    return static_cast<std::uint16_t>(bigEndian_ ? (a << 8) | b : (b << 8) | a);
  }
  std::int16_t s16() { return static_cast<std::int16_t>(u16()); }
  std::uint32_t u32() {
    need(4);
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
      const int shift = bigEndian_ ? 8 * (3 - i) : 8 * i;
      value |= static_cast<std::uint32_t>(data_[pos_ + static_cast<std::size_t>(i)]) << shift;
    }
    pos_ += 4;
    return value;
  }
  std::int32_t s32() { return static_cast<std::int32_t>(u32()); }

 private:
  void need(std::size_t bytes) const {
    if (pos_ + bytes > data_.size()) fail(name_ + ": table runs past the end of the file");
  }

  const std::vector<std::uint8_t>& data_;
  std::size_t pos_;
  std::string name_;
  std::uint32_t format_ = 0;
  bool bigEndian_ = false;
};

struct Metric {
  int leftBearing = 0;
  int rightBearing = 0;
  int width = 0;
  int ascent = 0;
  int descent = 0;
};

// Reads the tables of one font file in turn, from the table of contents to the encodings.
class PcfParser {
 public:
  explicit PcfParser(const std::string& path) : path_(path), data_(readGzip(path)) {
    readToc();
    readAscent();
    readMetrics();
    readBitmaps();
    readEncodings();
  }

  std::map<int, GlyphBits>& glyphs() { return glyphs_; }

 private:
  struct TocEntry {
    std::uint32_t format = 0;
    std::uint32_t offset = 0;
  };

  void readToc() {
    if (data_.size() < 8 || data_[0] != 1 || data_[1] != 'f' || data_[2] != 'c' ||
        data_[3] != 'p') {
      fail(path_ + ": not a PCF font");
    }
    auto le32 = [&](std::size_t at) {
      if (at + 4 > data_.size()) fail(path_ + ": truncated table of contents");
      return static_cast<std::uint32_t>(data_[at]) |
             static_cast<std::uint32_t>(data_[at + 1]) << 8 |
             static_cast<std::uint32_t>(data_[at + 2]) << 16 |
             static_cast<std::uint32_t>(data_[at + 3]) << 24;
    };
    const std::uint32_t count = le32(4);
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::size_t at = 8 + 16 * static_cast<std::size_t>(i);
      toc_[le32(at)] = TocEntry{le32(at + 4), le32(at + 12)};
    }
  }

  TableReader table(std::uint32_t type) const {
    const auto found = toc_.find(type);
    if (found == toc_.end()) fail(path_ + ": missing table " + std::to_string(type));
    return TableReader(data_, found->second.offset, path_);
  }

  void readAscent() {
    TableReader reader = table(toc_.count(kBdfAccelerators) ? kBdfAccelerators : kAccelerators);
    reader.seek(reader.position() + 8);  // the eight one-byte flags
    fontAscent_ = reader.s32();
    const int fontDescent = reader.s32();
    if (fontAscent_ + fontDescent != kGlyphHeight) {
      fail(path_ + ": font is " + std::to_string(fontAscent_ + fontDescent) +
           " pixels high, not 16");
    }
  }

  void readMetrics() {
    TableReader reader = table(kMetrics);
    if (reader.format() & kCompressedMetrics) {
      const int count = reader.u16();
      auto byte = [&] { return static_cast<int>(reader.u8()) - 0x80; };
      for (int i = 0; i < count; ++i) {
        Metric m;
        m.leftBearing = byte();
        m.rightBearing = byte();
        m.width = byte();
        m.ascent = byte();
        m.descent = byte();
        metrics_.push_back(m);
      }
    } else {
      const std::int32_t count = reader.s32();
      for (std::int32_t i = 0; i < count; ++i) {
        Metric m;
        m.leftBearing = reader.s16();
        m.rightBearing = reader.s16();
        m.width = reader.s16();
        m.ascent = reader.s16();
        m.descent = reader.s16();
        reader.u16();  // attributes
        metrics_.push_back(m);
      }
    }
  }

  void readBitmaps() {
    TableReader reader = table(kBitmaps);
    const std::uint32_t format = reader.format();
    const std::size_t count = reader.u32();
    if (count != metrics_.size()) fail(path_ + ": bitmap and metric counts differ");
    std::vector<std::uint32_t> offsets(count);
    for (auto& offset : offsets) offset = reader.u32();
    std::array<std::uint32_t, 4> sizes{};
    for (auto& size : sizes) size = reader.u32();
    const std::size_t base = reader.position();
    const std::size_t pad = std::size_t{1} << (format & 3);
    const std::size_t unit = std::size_t{1} << ((format >> 4) & 3);
    const bool msbBits = (format & kBitOrderMsb) != 0;
    const bool swapUnits = msbBits != ((format & kByteOrderMsb) != 0) && unit > 1;
    if (base + sizes[format & 3] > data_.size()) fail(path_ + ": bitmaps run past the end");

    for (std::size_t g = 0; g < count; ++g) {
      const Metric& m = metrics_[g];
      const int bitsWide = m.rightBearing - m.leftBearing;
      const std::size_t rowBytes =
          (static_cast<std::size_t>(bitsWide) + pad * 8 - 1) / (pad * 8) * pad;
      const int rowsHigh = m.ascent + m.descent;
      const std::size_t start = base + offsets[g];
      if (start + rowBytes * static_cast<std::size_t>(rowsHigh) > data_.size()) {
        fail(path_ + ": glyph bitmap runs past the end");
      }
      GlyphBits bits;
      bits.width = m.width;
      for (int r = 0; r < rowsHigh; ++r) {
        const int y = fontAscent_ - m.ascent + r;
        if (y < 0 || y >= kGlyphHeight) continue;
        for (int c = 0; c < bitsWide; ++c) {
          const int x = m.leftBearing + c;
          if (x < 0 || x >= 16) continue;
          std::size_t byteIndex = static_cast<std::size_t>(c / 8);
          if (swapUnits) byteIndex = byteIndex / unit * unit + (unit - 1 - byteIndex % unit);
          const std::uint8_t byte =
              data_[start + rowBytes * static_cast<std::size_t>(r) + byteIndex];
          const int bit = msbBits ? 7 - c % 8 : c % 8;
          if ((byte >> bit) & 1)
            bits.rows[static_cast<std::size_t>(y)] |= static_cast<std::uint16_t>(0x8000u >> x);
        }
      }
      bitmaps_.push_back(bits);
    }
  }

  void readEncodings() {
    TableReader reader = table(kEncodings);
    const int min2 = reader.s16();
    const int max2 = reader.s16();
    const int min1 = reader.s16();
    const int max1 = reader.s16();
    reader.s16();  // the default character
    for (int b1 = min1; b1 <= max1; ++b1) {
      for (int b2 = min2; b2 <= max2; ++b2) {
        const std::uint16_t index = reader.u16();
        if (index == 0xFFFF) continue;
        if (index >= bitmaps_.size()) fail(path_ + ": encoding points past the glyphs");
        glyphs_[b1 * 256 + b2] = bitmaps_[index];
      }
    }
  }

  std::string path_;
  std::vector<std::uint8_t> data_;
  std::map<std::uint32_t, TocEntry> toc_;
  int fontAscent_ = 0;
  std::vector<Metric> metrics_;
  std::vector<GlyphBits> bitmaps_;
  std::map<int, GlyphBits> glyphs_;
};

}  // namespace

PcfFont::PcfFont(const std::string& path) : path_(path) {
  PcfParser parser(path);
  glyphs_ = std::move(parser.glyphs());
}

}  // namespace lapo_tools
