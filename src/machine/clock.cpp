// The cost table of the old machine and the display deadlines of the modelled clock.
#include "machine/clock.h"

namespace lapo {

namespace {
constexpr std::int64_t kMicro = 1000;
}  // namespace

// Figures chosen so that the start-up show, the menus and the race keep the old machine's pace:
// a race frame's drawing and printing take about 20 ms, one empty iteration of a busy wait 75 us.
const ServiceCosts kOldMachineCosts{
    .setPixel = 300 * kMicro,
    .readPixel = 1500 * kMicro,
    .lineCall = 300 * kMicro,
    .linePixel = 1 * kMicro,
    .imageDraw = 4000 * kMicro,
    .capture = 2000 * kMicro,
    .palette = 200 * kMicro,
    .clearScreen = 10000 * kMicro,
    .clearText = 5000 * kMicro,
    .locate = 300 * kMicro,
    .textColour = 200 * kMicro,
    .printCall = 1250 * kMicro,
    .printCell = 1000 * kMicro,
    .poll = 1500 * kMicro,
    .beep = 1000 * kMicro,
    .iteration = 75 * kMicro,
};

bool ModelClock::takeDueFrame() {
  if (nanos_ < deadline()) return false;
  ++frames_;
  return true;
}

}  // namespace lapo
