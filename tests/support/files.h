// What the tests do with files: a scratch directory, a test working in one (the game keeps
// "lapo.dat" in the working directory), a file read whole, and the golden scripts of
// tests/data/golden, found from the folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lapo::testing {

// A directory that is removed with its contents when the object goes.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Works in `dir` (a scratch directory of its own without one) and goes back to the test's
// directory afterwards.
class InScratchDir {
 public:
  InScratchDir();
  explicit InScratchDir(const std::filesystem::path& dir);
  ~InScratchDir();
  InScratchDir(const InScratchDir&) = delete;
  InScratchDir& operator=(const InScratchDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::optional<ScratchDir> own_;
  std::filesystem::path path_;
  std::filesystem::path before_;
};

// The file's bytes; throws std::runtime_error when it cannot be read.
std::string readFile(const std::filesystem::path& path);
std::vector<std::uint8_t> readBytes(const std::filesystem::path& path);

// The golden scripts: every NAME.script of tests/data/golden, by NAME in order, and one's text.
std::vector<std::string> goldenScriptNames();
std::string goldenScript(const std::string& name);
// Where the dumps of the golden script NAME are kept.
std::filesystem::path goldenExpectedDir(const std::string& name);

}  // namespace lapo::testing
