// Whole games run headless from the scripts in tests/data/golden and compared, file by file,
// with the dumps committed beside them in tests/data/golden/expected/<script>/. A change of
// behaviour shows as a diff of those files; scripts/update-golden.sh writes them anew.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/headless.h"

namespace lapo {
namespace {

namespace fs = std::filesystem;

using testing::goldenExpectedDir;
using testing::goldenScript;
using testing::HeadlessRun;
using testing::readFile;
using testing::runHeadless;
using testing::ScratchDir;

// The dump files kept as they are written; the plane is kept as run-length text.
const char* const kVerbatimSuffixes[] = {".txt", ".colours.txt", ".json"};

bool updating() {
  const char* flag = std::getenv("LAPO_UPDATE_GOLDEN");
  return flag != nullptr && std::string(flag) == "1";
}

void writeFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

// The plane as 400 lines, one a row, each a run of equal colour numbers as COLOUR*COUNT (the
// colour in hex), so that a changed picture shows as a changed row.
std::string planeText(const std::vector<std::uint8_t>& plane) {
  std::ostringstream out;
  out << std::hex;
  for (int y = 0; y < 400; ++y) {
    const auto row = plane.begin() + y * 640;
    for (int x = 0; x < 640;) {
      int end = x;
      while (end < 640 && row[end] == row[x]) ++end;
      out << (x == 0 ? "" : " ") << int{row[x]} << '*' << std::dec << end - x << std::hex;
      x = end;
    }
    out << '\n';
  }
  return out.str();
}

// The records file as hex, 16 bytes a line, or a line saying there is none.
std::string recordsText(const HeadlessRun& run) {
  if (!run.recordsFileExists()) return "no records file\n";
  std::ostringstream out;
  out << std::hex;
  const std::vector<std::uint8_t> bytes = run.recordsFile();
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    out << (i % 16 == 0 ? "" : " ") << int{bytes[i] >> 4} << int{bytes[i] & 15}
        << (i % 16 == 15 || i + 1 == bytes.size() ? "\n" : "");
  }
  return out.str();
}

std::set<std::string> dumpNames(const fs::path& dir, const std::string& suffix) {
  std::set<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
    const std::string file = entry.path().filename().string();
    if (file.size() > suffix.size() && file.ends_with(suffix)) {
      names.insert(file.substr(0, file.size() - suffix.size()));
    }
  }
  return names;
}

// Every file of the run as it is kept in the expected folder: name -> bytes.
std::vector<std::pair<std::string, std::string>> goldenFiles(const HeadlessRun& run) {
  std::vector<std::pair<std::string, std::string>> files;
  files.emplace_back("status.txt",
                     "exit status " + std::to_string(run.status) + "\nstderr:\n" + run.stderrText);
  files.emplace_back("lapo.dat.hex", recordsText(run));
  for (const std::string& name : dumpNames(run.dir, ".pgm")) {
    for (const char* suffix : kVerbatimSuffixes) {
      files.emplace_back(name + suffix, readFile(run.dir / (name + suffix)));
    }
    files.emplace_back(name + ".plane.txt", planeText(run.plane(name)));
  }
  return files;
}

// Where two texts first differ, as "line N: expected ... / actual ...".
std::string firstDifference(const std::string& expected, const std::string& actual) {
  std::istringstream e(expected), a(actual);
  std::string el, al;
  for (int line = 1;; ++line) {
    const bool moreE = static_cast<bool>(std::getline(e, el));
    const bool moreA = static_cast<bool>(std::getline(a, al));
    if (!moreE && !moreA) return "only the line ends differ";
    if (!moreE || !moreA || el != al) {
      return "line " + std::to_string(line) + ":\n  expected: " + (moreE ? el : "<end>") +
             "\n  actual:   " + (moreA ? al : "<end>");
    }
  }
}

class GoldenDumps : public ::testing::TestWithParam<std::string> {};

TEST_P(GoldenDumps, RunMatchesTheCommittedFilesByteForByte) {
  const std::string script = GetParam();
  ScratchDir dir;
  const HeadlessRun run = runHeadless(goldenScript(script), dir.path());
  const auto files = goldenFiles(run);
  const fs::path expected = goldenExpectedDir(script);

  if (updating()) {
    fs::remove_all(expected);
    fs::create_directories(expected);
    for (const auto& [name, bytes] : files) writeFile(expected / name, bytes);
    GTEST_SKIP() << "wrote " << files.size() << " files to " << expected;
  }

  ASSERT_TRUE(fs::is_directory(expected))
      << expected << " is missing; see scripts/update-golden.sh";
  std::set<std::string> unmatched;
  for (const fs::directory_entry& entry : fs::directory_iterator(expected)) {
    unmatched.insert(entry.path().filename().string());
  }
  for (const auto& [name, bytes] : files) {
    SCOPED_TRACE(script + "/" + name);
    ASSERT_TRUE(unmatched.erase(name) == 1) << "the run wrote " << name << ", which is not kept";
    const std::string want = readFile(expected / name);
    EXPECT_TRUE(want == bytes) << firstDifference(want, bytes);
  }
  EXPECT_TRUE(unmatched.empty()) << "kept but not written by the run: " << *unmatched.begin();
}

// The same game played on other keys: a keys file binds other keys to every control a player
// binds, and the script types those where the golden one types the game's own; the dumps, the
// records and what the program says are the golden run's, byte for byte.
TEST_P(GoldenDumps, BoundKeysGiveTheSameRunAsTheGamesOwn) {
  const std::string script = GetParam();
  const std::pair<std::string, std::string> bound[] = {
      {"key:1", "key:j"},        {"key:3", "key:l"},       {"key:s", "key:k"},
      {"key:d", "key:{up}"},     {"key:f", "key:{space}"}, {"key:g", "key:{tab}"},
      {"key:q", "key:{escape}"},
  };
  std::istringstream golden(goldenScript(script));
  std::string typed;
  for (std::string line; std::getline(golden, line);) {
    for (const auto& [own, other] : bound) {
      if (line == own) line = other;
    }
    typed += line + "\n";
  }
  ScratchDir keysDir;
  const fs::path keys = keysDir.path() / "keys";
  writeFile(keys,
            "key.steer-left=j\nkey.steer-right=l\nkey.gear-1=k\nkey.start=k\nkey.gear-2=Up\n"
            "key.gear-3=Space\nkey.gear-4=Tab\nkey.quit=Escape\n");
  ScratchDir dir;
  const HeadlessRun run = runHeadless(typed, dir.path(), {"--keys", keys.string()});
  const fs::path expected = goldenExpectedDir(script);
  if (updating()) GTEST_SKIP() << "the golden files are being written";
  for (const auto& [name, bytes] : goldenFiles(run)) {
    SCOPED_TRACE(script + "/" + name);
    const std::string want = readFile(expected / name);
    EXPECT_TRUE(want == bytes) << firstDifference(want, bytes);
  }
}

INSTANTIATE_TEST_SUITE_P(Scripts, GoldenDumps, ::testing::ValuesIn(testing::goldenScriptNames()),
                         [](const auto& param) { return param.param; });

}  // namespace
}  // namespace lapo
