// The races the ghost's and the rivals' tests share: the committed course 1 race dumped after
// every one of its first frames, and where its car was at a race clock.
#pragma once

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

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
