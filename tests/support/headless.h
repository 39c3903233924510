// Runs the real program headless on a script in a fresh directory and reads its dumps back.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/files.h"

namespace lapo::testing {

struct HeadlessRun {
  int status = -1;
  std::string stderrText;
  std::filesystem::path dir;  // the working directory (lapo.dat) and the dumps

  nlohmann::json json(const std::string& name) const;
  std::string text(const std::string& name) const;  // NAME.txt
  std::vector<std::string> textLines(const std::string& name) const;
  std::string colours(const std::string& name) const;              // NAME.colours.txt
  std::vector<std::uint8_t> plane(const std::string& name) const;  // NAME.pgm pixels
  int pixel(const std::string& name, int x, int y) const;
  std::vector<std::uint32_t> screen(const std::string& name) const;  // NAME.png, 0xRRGGBB
  std::vector<std::uint8_t> recordsFile() const;                     // the bytes of lapo.dat
  bool recordsFileExists() const;
};

// Runs `lapo --headless --script <script> --dump-dir <dir>` with `dir` as working directory.
// `extraArgs` go after those; `prefix` (e.g. {"runuser", "-u", "nobody", "--"}) goes before
// the program, to run it as another user.
HeadlessRun runHeadless(const std::string& script, const std::filesystem::path& dir,
                        const std::vector<std::string>& extraArgs = {},
                        const std::vector<std::string>& prefix = {});

// Runs `lapo ARGS...` with `dir` as working directory, its output in dir/out.txt and its
// errors in dir/err.txt; its exit status.
int runLapo(const std::vector<std::string>& args, const std::filesystem::path& dir);

}  // namespace lapo::testing
