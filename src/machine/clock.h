// The modelled time of the old machine: what every screen service costs, and when the next
// display frame (60 a second) is due. The game never reads a real clock; this is its time.
#pragma once

#include <cstdint>

namespace lapo {

inline constexpr std::int64_t kNanosPerSecond = 1'000'000'000;
inline constexpr int kDisplayFramesPerSecond = 60;

// What each service costs on the old machine, in nanoseconds. One table for every service, so
// that the pace of the start-up show, the menus and the race all follow from it.
struct ServiceCosts {
  std::int64_t setPixel;
  std::int64_t readPixel;
  std::int64_t lineCall;   // a line, box or filled box: a fixed part ...
  std::int64_t linePixel;  // ... and a part for each pixel it sets
  std::int64_t imageDraw;
  std::int64_t capture;
  std::int64_t palette;
  std::int64_t clearScreen;
  std::int64_t clearText;
  std::int64_t locate;
  std::int64_t textColour;
  std::int64_t printCall;  // a print: a fixed part ...
  std::int64_t printCell;  // ... and a part for each text cell it writes
  std::int64_t poll;
  std::int64_t beep;
  std::int64_t iteration;  // one empty iteration of a busy wait
};

extern const ServiceCosts kOldMachineCosts;

class ModelClock {
 public:
  std::int64_t nanos() const { return nanos_; }
  double micros() const { return static_cast<double>(nanos_) / 1000.0; }
  void advance(std::int64_t nanos) { nanos_ += nanos; }
  // True once for every display frame whose deadline the modelled time has reached.
  bool takeDueFrame();
  // The modelled time at which the display frame taken last was due; a busy wait that passes
  // several deadlines at once gives each frame its own.
  std::int64_t lastFrameDeadline() const { return deadlineOf(frames_); }

 private:
  static std::int64_t deadlineOf(std::int64_t frame) {
    return frame * kNanosPerSecond / kDisplayFramesPerSecond;
  }
  std::int64_t deadline() const { return deadlineOf(frames_ + 1); }

  std::int64_t nanos_ = 0;
  std::int64_t frames_ = 0;
};

}  // namespace lapo
