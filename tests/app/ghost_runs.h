// The races the ghost's and the rivals' tests share: the committed course 1 race dumped after
// every one of its first frames, run once for a suite, where its car was at a race clock, and
// the races driven beside it.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <png.h>
#include <nlohmann/json.hpp>

#include "support/files.h"
#include "support/headless.h"

namespace lapo::testing {

// The first race is dumped after each of its first frames, b0 (the start) to bN.
constexpr int kDenseFrames = 160;

// The committed course 1 race (ALICE registered in slot 3, a best of 51.43) with a dump after
// every poll of its first frames.
inline std::string firstRaceScript() {
  std::istringstream in(goldenScript("course1"));
  std::string out;
  int frame = -1;
  for (std::string line; std::getline(in, line);) {
    const bool idle = line.rfind("idle:", 0) == 0;
    if (frame >= 0 && frame < kDenseFrames && (idle || line.rfind("key:", 0) == 0)) {
      for (int poll = idle ? std::stoi(line.substr(5)) : 1; poll > 0; --poll) {
        out += (idle ? std::string("idle:1") : line) + "\n";
        if (frame < kDenseFrames) out += "dump:b" + std::to_string(++frame) + "\n";
      }
      continue;
    }
    out += line + "\n";
    if (line == "key:s") {
      frame = 0;
      out += "dump:b0\n";
    }
  }
  return out;
}

// The keys of `opening` (which start a race), then in Top from the first frame straight along
// the top lane, a dump PREFIX1 to PREFIX`dumps` every `frames` frames; "q" gives the race up and
// "q" quits.
inline std::string dumpedRace(std::string opening, const std::string& prefix, int dumps,
                              int frames) {
  opening += "key:g\n";
  for (int i = 1; i <= dumps; ++i) {
    opening += "idle:" + std::to_string(frames) + "\ndump:" + prefix + std::to_string(i) + "\n";
  }
  return opening + "key:q\nkey:q\n";
}

// ALICE (slot 3) again on course 1.
inline constexpr char kAliceAgain[] = "key:3\nkey:1\nkey:s\n";

// Where ctest keeps the first race made once for all the test processes of a run (the fixture
// first_race), if it does.
inline std::optional<std::filesystem::path> sharedFirstRace() {
  const char* dir = std::getenv("LAPO_FIRST_RACE_DIR");
  if (dir == nullptr || !std::filesystem::exists(std::filesystem::path(dir) / "made")) {
    return std::nullopt;
  }
  return std::filesystem::path(dir);
}

// A suite whose tests share one first race (firstRaceScript): the run's, or one of its own made
// before the first of its tests.
class FirstRaceSuite : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (const std::optional<std::filesystem::path> shared = sharedFirstRace()) {
      first = new HeadlessRun;
      first->dir = *shared;
      first->status = std::stoi(readFile(*shared / "made"));
      first->stderrText = readFile(*shared / "stderr.txt");
      return;
    }
    firstDir = new ScratchDir;
    first = new HeadlessRun(runHeadless(firstRaceScript(), firstDir->path()));
  }
  static void TearDownTestSuite() {
    delete first;
    delete firstDir;
  }

  // The ghost file of slot 3 on course 1 in the records folder `dir`.
  static std::filesystem::path ghostFile(const std::filesystem::path& dir) {
    return dir / "lapo.ghosts" / "slot3-course1.ghost";
  }
  // ALICE's best race, as the first race kept it.
  static std::filesystem::path alicesGhost() { return ghostFile(first->dir); }
  // The records and the ghosts as the first race left them, copied into `dir`.
  static void takeFirstRecords(const std::filesystem::path& dir) {
    std::filesystem::copy(first->dir / "lapo.dat", dir / "lapo.dat");
    std::filesystem::copy(first->dir / "lapo.ghosts", dir / "lapo.ghosts",
                          std::filesystem::copy_options::recursive);
  }

  static inline ScratchDir* firstDir = nullptr;
  static inline HeadlessRun* first = nullptr;
};

// The first race's car after its last frame whose step came at or before `clock`, as a dump's
// {x, y, heading}; the first race must be one of firstRaceScript's.
inline nlohmann::json placeAtClock(const HeadlessRun& first, double clock) {
  int frame = 0;
  for (int k = 1; k <= kDenseFrames; ++k) {
    const auto state = first.json("b" + std::to_string(k))["state"];
    if (state["clockTicks"].get<double>() - state["gearCost"].get<double>() > clock) break;
    frame = k;
  }
  if (frame >= kDenseFrames) return "the first race's dumps end too early";
  const auto best = first.json("b" + std::to_string(frame))["state"];
  return {{"x", best["carX"]}, {"y", best["carY"]}, {"heading", best["Direction"]}};
}

// The pixels of a dump's PNG, 0xRRGGBB each.
inline std::vector<std::uint32_t> pngPixels(const std::filesystem::path& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.string().c_str()) == 0) return {};
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> bytes(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr) == 0) return {};
  std::vector<std::uint32_t> pixels;
  for (std::size_t i = 0; i + 2 < bytes.size(); i += 3) {
    pixels.push_back(static_cast<std::uint32_t>(bytes[i] << 16 | bytes[i + 1] << 8 | bytes[i + 2]));
  }
  return pixels;
}

}  // namespace lapo::testing
