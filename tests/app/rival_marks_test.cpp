// The rivals as they are drawn over the race: each name small beside its car, inside the frame
// of the course's field even where the car runs along the right wall, and behind every car, so
// that one rival's name is never drawn over another's car.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/rival_show.h"
#include "machine/charset.h"

namespace lapo {
namespace {

constexpr std::uint32_t kRed = 0xFF4040u;
constexpr std::uint32_t kBlue = 0x40C0FFu;
// The field's frame is the box from (1, 1) to (639, 260): inside it lie x 2 to 638.
constexpr int kInsideRight = 638;
constexpr int kCarSize = 15;

class RivalMarks : public ::testing::Test {
 protected:
  // Draws the marks over a black picture; the pixels they changed.
  std::vector<std::pair<int, int>> draw(const std::vector<RivalMark>& marks) {
    picture.assign(kComposedPixels, 0);
    drawRivalMarks(Picture(picture.data(), kComposedPixels), marks, palette);
    std::vector<std::pair<int, int>> changed;
    for (int at = 0; at < kComposedPixels; ++at) {
      if (picture[static_cast<std::size_t>(at)] != 0) changed.emplace_back(at % 640, at / 640);
    }
    return changed;
  }
  std::uint32_t at(int x, int y) const { return picture[static_cast<std::size_t>(y * 640 + x)]; }

  const Image car{kCarSize, kCarSize, std::vector<ColourNumber>(kCarSize* kCarSize, 7)};
  const std::string longName = toShiftJis("ALICE-SAN-NO-GHOST");  // 18 characters, 72 pixels
  const Palette palette;
  std::vector<std::uint32_t> picture;
};

TEST_F(RivalMarks, ANameStandsInsideTheFrameWhereverTheCarIs) {
  struct Case {
    const char* where;
    int carX;
    bool nameOnTheRight;
  };
  const Case cases[] = {
      {"in the middle of the field", 300, true},
      {"along the left wall", 2, true},
      {"where the name would just fit on the right", kInsideRight - 17 - 72 + 1, true},
      {"one pixel further right", kInsideRight - 17 - 72 + 2, false},
      {"along the right wall", kInsideRight - kCarSize + 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    const auto changed = draw({{&car, c.carX, 100, longName, kRed}});
    int rightOfCar = 0;
    int leftOfCar = 0;
    for (const auto& [x, y] : changed) {
      EXPECT_GE(x, 2);
      EXPECT_LE(x, kInsideRight) << "(" << x << ", " << y << ") on or past the frame";
      rightOfCar += x >= c.carX + kCarSize ? 1 : 0;
      leftOfCar += x < c.carX ? 1 : 0;
    }
    EXPECT_GT(c.nameOnTheRight ? rightOfCar : leftOfCar, 30);
    EXPECT_EQ(c.nameOnTheRight ? leftOfCar : rightOfCar, 0);
  }
}

// Two rivals side by side, the second's name across the first's car: the car is drawn over the
// name, so no pixel of the car shows the name's ink as it is.
TEST_F(RivalMarks, ANameIsDrawnBehindTheOtherRivalsCars) {
  const int firstX = 300;
  for (const bool firstGiven : {true, false}) {
    SCOPED_TRACE(firstGiven ? "the car given first" : "the car given second");
    const RivalMark front{&car, firstX, 100, longName, kRed};
    const RivalMark behind{&car, firstX - 25, 100, longName, kBlue};  // its name from x 292
    draw(firstGiven ? std::vector<RivalMark>{front, behind}
                    : std::vector<RivalMark>{behind, front});
    int nameInk = 0;
    int underCar = 0;
    for (int y = 100; y < 100 + kCarSize; ++y) {
      for (int x = firstX; x < firstX + kCarSize; ++x) {
        nameInk += at(x, y) == kBlue ? 1 : 0;
        underCar += at(x, y) != halfAndHalf(0, halfAndHalf(paletteShade(palette, 7), kRed)) ? 1 : 0;
      }
    }
    EXPECT_EQ(nameInk, 0) << "the name is drawn over the car";
    EXPECT_GT(underCar, 0) << "the name does not pass behind the car";
  }
}

}  // namespace
}  // namespace lapo
