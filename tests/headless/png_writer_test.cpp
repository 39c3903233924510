// The screen picture file: what is written reads back pixel for pixel, and a failure names the
// file.
#include "headless/png_writer.h"

#include <gtest/gtest.h>

#include <png.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/files.h"

namespace lapo {
namespace {

// Each test its own scratch folder.
class PngTest : public ::testing::Test {
 protected:
  testing::ScratchDir scratch_;
  std::filesystem::path dir_ = scratch_.path();
};

TEST_F(PngTest, WrittenPictureReadsBackTheSame) {
  std::filesystem::create_directories(dir_);
  auto picture = std::make_unique<std::array<std::uint32_t, kComposedPixels>>();
  for (std::size_t i = 0; i < picture->size(); ++i) {
    (*picture)[i] = static_cast<std::uint32_t>((i * 2654435761u) & 0xFFFFFF);
  }
  const auto path = dir_ / "screen.png";
  writePng(path, *picture);

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_NE(png_image_begin_read_from_file(&image, path.string().c_str()), 0) << image.message;
  EXPECT_EQ(image.width, 640u);
  EXPECT_EQ(image.height, 400u);
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> bytes(PNG_IMAGE_SIZE(image));
  ASSERT_NE(png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr), 0) << image.message;
  ASSERT_EQ(bytes.size(), picture->size() * 3);
  for (std::size_t i = 0; i < picture->size(); ++i) {
    const std::uint32_t word = static_cast<std::uint32_t>(bytes[3 * i]) << 16 |
                               static_cast<std::uint32_t>(bytes[3 * i + 1]) << 8 | bytes[3 * i + 2];
    ASSERT_EQ(word, (*picture)[i]) << "pixel " << i;
  }
}

TEST_F(PngTest, UnwritablePlaceIsReportedWithItsName) {
  const auto picture = std::make_unique<std::array<std::uint32_t, kComposedPixels>>();
  const auto path = dir_ / "missing" / "screen.png";
  try {
    writePng(path, *picture);
    FAIL() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find(path.string()), std::string::npos) << error.what();
  }
  EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace lapo
