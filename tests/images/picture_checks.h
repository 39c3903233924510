// What the picture tests share: a game on a FakeHost, and readers that cut squares of the plane
// into grids to compare with the pictures drawn as characters.
#pragma once

#include <functional>
#include <vector>

#include "game/game.h"
#include "images/drawn_pictures.h"
#include "support/fake_host.h"
#include "support/game_parts.h"

namespace lapo::testing {

// A game on a FakeHost with a cost table of its own choice.
struct GameOnFakeHost {
  explicit GameOnFakeHost(const ServiceCosts& costTable = kOldMachineCosts)
      : costs(costTable), screen(host, costs), game(screen) {}

  GraphicsPlane& plane() { return screen.machine().plane; }
  std::int64_t nanos() const { return screen.machine().clock.nanos(); }

  ServiceCosts costs;  // the services keep a reference to it
  FakeHost host;
  ScreenServices screen;
  GameParts parts;
  ImageBank& images = parts.images;
  RecordsFile& records = parts.records;
  Game game;
};

// A FakeHost that looks at the machine at every display frame.
class FrameWatcher : public FakeHost {
 public:
  std::function<void(const Machine&)> onFrame;
  void displayFrame(const Machine& machine) override {
    FakeHost::displayFrame(machine);
    if (onFrame) onFrame(machine);
  }
};

inline Grid planeSquare(const GraphicsPlane& plane, int left, int top, int size) {
  Grid grid(static_cast<std::size_t>(size), std::vector<int>(static_cast<std::size_t>(size)));
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) grid[y][x] = plane.pixel(left + x, top + y);
  }
  return grid;
}

inline Grid imageGrid(const Image& image) {
  Grid grid(static_cast<std::size_t>(image.height()),
            std::vector<int>(static_cast<std::size_t>(image.width())));
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) grid[y][x] = image.at(x, y);
  }
  return grid;
}

// An image of the same size with every pixel 0: drawing it changes nothing.
inline Image blankLike(const Image& image) {
  return Image(image.width(), image.height(),
               std::vector<ColourNumber>(static_cast<std::size_t>(image.width() * image.height())));
}

// A cost table in which only the one service chosen costs anything.
inline ServiceCosts onlyCost(std::int64_t ServiceCosts::*service, std::int64_t nanos) {
  ServiceCosts costs{};
  costs.*service = nanos;
  return costs;
}

}  // namespace lapo::testing
