// The tests' files: scratch directories, reading, the golden scripts.
#include "support/files.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace lapo::testing {

namespace fs = std::filesystem;

namespace {

fs::path goldenDir() {
  return fs::path(LAPO_TEST_DATA) / "golden";
}

}  // namespace

ScratchDir::ScratchDir() {
  std::random_device seed;
  path_ = fs::temp_directory_path() /
          ("lapo-test-" + std::to_string(::getpid()) + "-" + std::to_string(seed()));
  fs::create_directories(path_);
}

ScratchDir::~ScratchDir() {
  std::error_code ignored;
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::remove_all(path_, ignored);
}

InScratchDir::InScratchDir()
    : own_(std::in_place), path_(own_->path()), before_(fs::current_path()) {
  fs::current_path(path_);
}

InScratchDir::InScratchDir(const fs::path& dir) : path_(dir), before_(fs::current_path()) {
  fs::current_path(path_);
}

InScratchDir::~InScratchDir() {
  std::error_code ignored;
  fs::current_path(before_, ignored);
}

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::uint8_t> readBytes(const fs::path& path) {
  const std::string bytes = readFile(path);
  return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

std::vector<std::string> goldenScriptNames() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(goldenDir())) {
    if (entry.path().extension() == ".script") names.push_back(entry.path().stem().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string goldenScript(const std::string& name) {
  return readFile(goldenDir() / (name + ".script"));
}

fs::path goldenExpectedDir(const std::string& name) {
  return goldenDir() / "expected" / name;
}

}  // namespace lapo::testing
