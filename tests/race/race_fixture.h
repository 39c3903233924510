// What the race tests share: a game on a FakeHost with small hand-made car images, and readers
// for the plane and the text layer.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/game_flow.h"
#include "game/game.h"
#include "machine/charset.h"
#include "support/fake_host.h"
#include "support/game_parts.h"
#include "support/headless.h"

namespace lapo::testing {

// The body of the test car of heading h is one colour, 7 + h (8 to 15): never 0, 2 or 4, and
// different for each heading, so the plane shows which image stands where.
inline int bodyColour(int heading) {
  return 7 + heading;
}

inline constexpr int kImageSide = 15;
inline constexpr int kBodySide = 10;

inline Image makeCarImage(int heading) {
  std::vector<ColourNumber> pixels(kImageSide * kImageSide, 0);
  for (int y = 0; y < kBodySide; ++y) {
    for (int x = 0; x < kBodySide; ++x) {
      pixels[static_cast<std::size_t>(y * kImageSide + x)] =
          static_cast<ColourNumber>(bodyColour(heading));
    }
  }
  return Image(kImageSide, kImageSide, std::move(pixels));
}

// A FakeHost that can look at the game each time it is polled.
class WatchingHost : public FakeHost {
 public:
  std::function<void(const Machine&)> onPoll;
  std::vector<std::int64_t> pollNanos;  // the modelled time of every poll

  std::optional<std::string> nextKey(InputMode mode, const Machine& machine) override {
    pollNanos.push_back(machine.clock.nanos());
    if (onPoll) onPoll(machine);
    return FakeHost::nextKey(mode, machine);
  }
};

class RaceTest : public ::testing::Test {
 protected:
  RaceTest() {
    for (int h = 1; h <= 8; ++h) images.carImage[static_cast<std::size_t>(h)] = makeCarImage(h);
  }

  // Puts the car on the plane as a race has it: carImage[heading] drawn at (x, y).
  void placeCar(int x, int y, int heading) {
    game.state.carX = static_cast<float>(x);
    game.state.carY = static_cast<float>(y);
    game.state.Direction = static_cast<float>(heading);
    screen.drawImage(x, y, images.carImage[static_cast<std::size_t>(heading)]);
  }

  void queueKeys(std::initializer_list<std::string> keys) {
    for (const std::string& key : keys) host.keys.push_back(key);
  }
  void queueIdlePolls(int count) {
    for (int i = 0; i < count; ++i) host.keys.push_back("");
  }

  int pixel(int x, int y) const { return screen.machine().plane.pixel(x, y); }
  void plot(int x, int y, int colour) { screen.setPixel(x, y, colour); }

  // True when the whole 10 x 10 body of heading h's image stands at (x, y) over colour 0.
  bool carDrawnAt(int x, int y, int heading) const {
    for (int dy = 0; dy < kBodySide; ++dy) {
      for (int dx = 0; dx < kBodySide; ++dx) {
        if (pixel(x + dx, y + dy) != bodyColour(heading)) return false;
      }
    }
    return true;
  }

  int setPixelCount() const {
    int count = 0;
    for (const ColourNumber p : screen.machine().plane.pixels()) count += p != 0 ? 1 : 0;
    return count;
  }

  // `width` cells of a text row from `column`, as UTF-8.
  std::string textAt(int row, int column, int width) const {
    std::string bytes;
    for (int c = column; c < column + width; ++c) {
      bytes += static_cast<char>(screen.machine().text.cell(row, c).byte);
    }
    return fromShiftJis(bytes);
  }
  std::string rowText(int row) const { return textAt(row, 1, kTextColumns); }
  int textColourAt(int row, int column) const {
    return screen.machine().text.cell(row, column).colour;
  }

  WatchingHost host;
  ScreenServices screen{host};
  GameParts parts;
  ImageBank& images = parts.images;
  RecordsFile& records = parts.records;
  Game game{screen};
};

// A game on a FakeHost right after the real start-up: the frame, the image bank with its two
// capture pictures left at the lower right, and the intro's car at (31, 31).
class StartedGameTest : public RaceTest {
 protected:
  StartedGameTest() { startUp(game, images); }

  int countOnField(int colour) const {
    int count = 0;
    for (int y = 0; y <= 260; ++y) {
      for (int x = 0; x < kScreenWidth; ++x) count += pixel(x, y) == colour ? 1 : 0;
    }
    return count;
  }
  static int countInImage(const Image& image, int colour) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) count += image.at(x, y) == colour ? 1 : 0;
    }
    return count;
  }
};

}  // namespace lapo::testing
