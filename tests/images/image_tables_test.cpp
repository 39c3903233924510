// The image tables: every row matches the pictures drawn as characters, with the right padding,
// and the reader runs through them in order.
#include "images/image_tables.h"

#include <gtest/gtest.h>

#include <set>

#include "images/drawn_pictures.h"

namespace lapo {
namespace {

using testing::Grid;

struct TablePicture {
  const char* name;
  int firstRow;
  Grid expected;
};

std::vector<TablePicture> allPictures() {
  std::vector<TablePicture> pictures;
  for (int k = 1; k <= 8; ++k) {
    pictures.push_back({"car", 15 * (k - 1), testing::drawnCar(k)});
  }
  pictures.push_back({"block", 120, testing::drawnBlock()});
  pictures.push_back({"obstacleA", 135, testing::drawnObstacleA()});
  pictures.push_back({"obstacleB", 159, testing::drawnObstacleB()});
  return pictures;
}

TEST(ImageTables, EveryRowHoldsItsPictureRow) {
  int rowsSeen = 0;
  for (const TablePicture& picture : allPictures()) {
    const int size = static_cast<int>(picture.expected.size());
    for (int y = 0; y < size; ++y) {
      const int row = picture.firstRow + y;
      const auto numbers = ImageTables::row(row);
      ASSERT_EQ(static_cast<int>(numbers.size()), size) << "row " << row;
      for (int x = 0; x < size; ++x) {
        EXPECT_EQ(numbers[static_cast<std::size_t>(x)], picture.expected[y][x])
            << picture.name << " row " << row << " column " << x;
      }
      ++rowsSeen;
    }
  }
  EXPECT_EQ(rowsSeen, ImageTables::kRowCount);
  EXPECT_EQ(ImageTables::numbers().size(), 135u * 15 + 48 * 24);
}

TEST(ImageTables, SmallPicturesLeaveTheirLastFiveColumnsAndRowsBlank) {
  for (int row = 0; row < 135; ++row) {
    const auto numbers = ImageTables::row(row);
    const bool lastFiveRows = row % 15 >= 10;
    for (int x = 0; x < 15; ++x) {
      if (lastFiveRows || x >= 10) {
        EXPECT_EQ(numbers[static_cast<std::size_t>(x)], 0) << "row " << row << " column " << x;
      }
    }
  }
}

struct Bounds {
  int left = 99, top = 99, right = -1, bottom = -1;
  bool operator==(const Bounds&) const = default;
};

Bounds setPixelBounds(int firstRow, int size) {
  Bounds bounds;
  for (int y = 0; y < size; ++y) {
    const auto numbers = ImageTables::row(firstRow + y);
    for (int x = 0; x < size; ++x) {
      if (numbers[static_cast<std::size_t>(x)] == 0) continue;
      bounds = {std::min(bounds.left, x), std::min(bounds.top, y), std::max(bounds.right, x),
                std::max(bounds.bottom, y)};
    }
  }
  return bounds;
}

std::set<int> coloursOf(int firstRow, int size) {
  std::set<int> colours;
  for (int y = 0; y < size; ++y) {
    for (const ColourNumber colour : ImageTables::row(firstRow + y)) {
      if (colour != 0) colours.insert(colour);
    }
  }
  return colours;
}

TEST(ImageTables, PicturesStayInsideTheirAreasAndUseTheirColours) {
  // The set pixels and colours of each picture: where the car, the block and the obstacles lie.
  EXPECT_EQ(setPixelBounds(30, 15), (Bounds{0, 1, 9, 8}));  // the car facing right
  EXPECT_EQ(setPixelBounds(0, 15), (Bounds{1, 0, 8, 9}));   // the car facing up
  EXPECT_EQ(setPixelBounds(120, 15), (Bounds{0, 0, 9, 9}));
  EXPECT_EQ(setPixelBounds(135, 24), (Bounds{2, 3, 21, 21}));
  EXPECT_EQ(setPixelBounds(159, 24), (Bounds{2, 0, 21, 21}));
  for (int k = 1; k <= 8; ++k) {
    EXPECT_EQ(coloursOf(15 * (k - 1), 15), (std::set<int>{2, 4, 7})) << "car " << k;
  }
  EXPECT_EQ(coloursOf(120, 15), (std::set<int>{1, 7, 8}));
  EXPECT_EQ(coloursOf(135, 24), (std::set<int>{1, 4, 7}));
  EXPECT_EQ(coloursOf(159, 24), (std::set<int>{4, 6, 8}));
}

TEST(ImageTables, GreenOfTheObstaclesSitsInsideTheirLowerRows) {
  struct Green {
    int firstRow;
    int count;
    int top;
    int bottom;
  };
  // obstacleA: 2 + 11 pixels on picture rows 18-19; obstacleB: 2 + 8 + 2 on rows 18-20.
  for (const Green green : {Green{135, 13, 18, 19}, Green{159, 12, 18, 20}}) {
    int count = 0;
    for (int y = 0; y < 24; ++y) {
      for (const ColourNumber colour : ImageTables::row(green.firstRow + y)) {
        if (colour != 4) continue;
        ++count;
        EXPECT_GE(y, green.top);
        EXPECT_LE(y, green.bottom);
      }
    }
    EXPECT_EQ(count, green.count) << "first row " << green.firstRow;
  }
}

TEST(ImageTables, ReaderRunsOnAcrossRowsFromWhereItIsSet) {
  ImageTableReader reader(120);
  for (int row = 120; row < 137; ++row) {  // across the change from 15 to 24 numbers a row
    for (const ColourNumber colour : ImageTables::row(row)) ASSERT_EQ(reader.next(), colour);
  }
  ImageTableReader last(182);
  for (int x = 0; x < 24; ++x) last.next();
  EXPECT_THROW(last.next(), std::out_of_range);
  EXPECT_THROW(ImageTableReader(183), std::out_of_range);
  EXPECT_THROW(ImageTables::row(-1), std::out_of_range);
}

}  // namespace
}  // namespace lapo
