// The clip's GIF: read back by giflib's own decoder, its frames make exactly the pictures given,
// each stores only the rectangle that changed, and its delays add up to the time shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "headless/gif_clip.h"
#include "support/files.h"
#include "support/gif_frames.h"

namespace lapo {
namespace {

using testing::DecodedGif;
using testing::decodeGif;
using testing::kSeeThrough;
using testing::ScratchDir;
using testing::showFrame;

using Picture = std::vector<std::uint32_t>;
constexpr std::uint32_t kNavy = 0x000022, kWhite = 0xFFFFFF, kRed = 0xFF0000, kGreen = 0x00FF00;

std::span<const std::uint32_t, kComposedPixels> whole(const Picture& picture) {
  return std::span<const std::uint32_t, kComposedPixels>(picture.data(), kComposedPixels);
}

// A course-like picture: a navy field with a white frame.
Picture fieldPicture() {
  Picture picture(kComposedPixels, kNavy);
  for (int x = 0; x < kScreenWidth; ++x) {
    picture[static_cast<std::size_t>(x)] = kWhite;
    picture[static_cast<std::size_t>((kScreenHeight - 1) * kScreenWidth + x)] = kWhite;
  }
  return picture;
}

void paint(Picture& picture, int left, int top, int width, int height, std::uint32_t colour) {
  for (int y = top; y < top + height; ++y) {
    for (int x = left; x < left + width; ++x) {
      picture[static_cast<std::size_t>(y * kScreenWidth + x)] = colour;
    }
  }
}

// What each frame of a decoded GIF shows, frame by frame.
std::vector<Picture> shownPictures(const DecodedGif& gif) {
  std::vector<Picture> shown;
  Picture picture(static_cast<std::size_t>(gif.width) * gif.height, 0);
  for (const auto& frame : gif.frames) {
    showFrame(frame, picture, gif.width);
    shown.push_back(picture);
  }
  return shown;
}

struct Change {
  const char* what;
  int left, top, width, height;
  std::uint32_t colour;
};

class GifClipChanges : public ::testing::TestWithParam<Change> {};

TEST_P(GifClipChanges, StoreOnlyTheRectangleThatChangedAndShowThePictureExactly) {
  const Change change = GetParam();
  const Picture first = fieldPicture();
  Picture second = first;
  paint(second, change.left, change.top, change.width, change.height, change.colour);
  // A pixel inside the rectangle that stays as it was: see-through in the frame.
  const int keptX = change.left + change.width / 2, keptY = change.top + change.height / 2;
  if (change.width > 2 && change.height > 2) {
    second[static_cast<std::size_t>(keptY * kScreenWidth + keptX)] =
        first[static_cast<std::size_t>(keptY * kScreenWidth + keptX)];
  }
  GifClip clip;
  clip.add(whole(first), 0);
  clip.add(whole(second), 7);
  clip.add(whole(second), 10);  // nothing changed: no frame
  const DecodedGif gif = decodeGif(clip.encode(40, 1));

  ASSERT_EQ(gif.frames.size(), 2u);
  const auto& full = gif.frames[0];
  EXPECT_EQ(full.width * full.height, kComposedPixels);
  EXPECT_EQ(full.delay, 7);
  const auto& changed = gif.frames[1];
  EXPECT_EQ(changed.left, change.left);
  EXPECT_EQ(changed.top, change.top);
  EXPECT_EQ(changed.width, change.width);
  EXPECT_EQ(changed.height, change.height);
  EXPECT_EQ(changed.delay, 33);
  if (change.width > 2 && change.height > 2) {
    const int inside = (keptY - change.top) * change.width + keptX - change.left;
    EXPECT_EQ(changed.pixels[static_cast<std::size_t>(inside)], kSeeThrough);
  }
  const auto shown = shownPictures(gif);
  EXPECT_EQ(shown[0], first);
  EXPECT_EQ(shown[1], second);
}

INSTANTIATE_TEST_SUITE_P(Changes, GifClipChanges,
                         ::testing::Values(Change{"OnePixel", 300, 200, 1, 1, kRed},
                                           Change{"CarSquare", 31, 31, 15, 15, kGreen},
                                           Change{"TopLeftCorner", 0, 0, 3, 2, kRed},
                                           Change{"BottomRightCorner", 630, 390, 10, 10, kRed},
                                           Change{"WholeRows", 0, 265, 640, 135, kGreen}),
                         [](const auto& row) { return std::string(row.param.what); });

TEST(GifClip, PutsTheScreensPaletteFirstInItsColourTable) {
  const std::vector<std::uint32_t> palette{0x000000, 0x0000FF, kRed, 0xFF00FF, kGreen};
  GifClip clip(palette);
  Picture picture = fieldPicture();
  clip.add(whole(picture), 0);
  const DecodedGif gif = decodeGif(clip.encode(10, 1));
  ASSERT_GE(gif.globalTable.size(), palette.size() + 2);
  EXPECT_TRUE(std::equal(palette.begin(), palette.end(), gif.globalTable.begin()));
  EXPECT_TRUE(gif.frames[0].pixels == picture);
}

TEST(GifClip, DrawsEachPixelScaleTimesScale) {
  const Picture first = fieldPicture();
  Picture second = first;
  paint(second, 101, 51, 5, 3, kRed);
  GifClip clip;
  clip.add(whole(first), 0);
  clip.add(whole(second), 4);
  const DecodedGif gif = decodeGif(clip.encode(8, 2));
  ASSERT_EQ(gif.width, 2 * kScreenWidth);
  ASSERT_EQ(gif.height, 2 * kScreenHeight);
  ASSERT_EQ(gif.frames.size(), 2u);
  EXPECT_EQ(gif.frames[1].left, 202);
  EXPECT_EQ(gif.frames[1].width, 10);
  const Picture shown = shownPictures(gif).back();
  int wrong = 0;
  for (int y = 0; y < gif.height; ++y) {
    for (int x = 0; x < gif.width; ++x) {
      const auto big = shown[static_cast<std::size_t>(y * gif.width + x)];
      wrong += big != second[static_cast<std::size_t>((y / 2) * kScreenWidth + x / 2)];
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST(GifClip, APictureOfMoreColoursThanATableHoldsStillShowsExactly) {
  const Picture first = fieldPicture();
  Picture second = first;
  // 40 rows of 600 colours each: far more than one table's 256.
  for (int y = 100; y < 140; ++y) {
    for (int x = 20; x < 620; ++x) {
      second[static_cast<std::size_t>(y * kScreenWidth + x)] =
          static_cast<std::uint32_t>((y - 100) * 600 + x - 20) * 7 + 1;
    }
  }
  GifClip clip;
  clip.add(whole(first), 0);
  clip.add(whole(second), 5);
  const DecodedGif gif = decodeGif(clip.encode(100, 1));
  ASSERT_GT(gif.frames.size(), 2u);
  EXPECT_TRUE(std::any_of(gif.frames.begin(), gif.frames.end(),
                          [](const auto& frame) { return frame.ownTable; }));
  EXPECT_EQ(shownPictures(gif).back(), second);
  // The bands are shown at once; the picture stands until the end.
  int total = 0;
  for (const auto& frame : gif.frames) total += frame.delay;
  EXPECT_EQ(total, 100);
}

TEST(GifClip, AWaitLongerThanAFrameStandsIsCarriedOnByFramesThatChangeNothing) {
  const Picture picture = fieldPicture();
  GifClip clip;
  clip.add(whole(picture), 0);
  const std::int64_t end = 3 * kLongestGifDelay + 1234;
  const DecodedGif gif = decodeGif(clip.encode(end, 1));
  ASSERT_EQ(gif.frames.size(), 4u);
  std::int64_t total = 0;
  for (std::size_t i = 0; i < gif.frames.size(); ++i) {
    total += gif.frames[i].delay;
    if (i > 0) {
      EXPECT_TRUE(std::all_of(gif.frames[i].pixels.begin(), gif.frames[i].pixels.end(),
                              [](std::uint32_t p) { return p == kSeeThrough; }));
    }
  }
  EXPECT_EQ(total, end);
  EXPECT_EQ(shownPictures(gif).back(), picture);
}

TEST(GifClip, WithNothingAddedIsNoClip) {
  const GifClip clip;
  EXPECT_THROW(clip.encode(10, 1), std::runtime_error);
}

std::vector<std::string> namesIn(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

TEST(WholeFile, ReplacesTheFileWithAllItsBytesAndLeavesNothingElse) {
  const ScratchDir dir;
  const auto path = dir.path() / "race.gif";
  writeWholeFile(path, "old clip that is longer");
  writeWholeFile(path, std::string("GIF89a\0\x01", 8));
  EXPECT_EQ(testing::readFile(path), std::string("GIF89a\0\x01", 8));
  EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"race.gif"});
}

TEST(WholeFile, AFileThatCannotBeWrittenIsToldAndLeavesNothing) {
  const ScratchDir dir;
  const auto path = dir.path() / "no such folder" / "race.gif";
  try {
    writeWholeFile(path, "GIF89a");
    FAIL() << "written into a folder that does not exist";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("race.gif"), std::string::npos) << error.what();
  }
  EXPECT_TRUE(namesIn(dir.path()).empty());
}

}  // namespace
}  // namespace lapo
