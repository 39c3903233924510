// Names of the characters that Japanese family names often hold and that lie outside JIS X 0208
// (the IBM extension kanji, NEC row 13) are stored as typed and drawn on the player table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/headless.h"

namespace lapo {
namespace {

using testing::HeadlessRun;
using testing::runHeadless;
using testing::ScratchDir;

constexpr std::uint32_t kWhite = 0xFFFFFF;  // the table's text colour 7
constexpr int kNameColumn = 15;             // a row's name stands in columns 15-34

// Pixels of text colour in the cell at (row, column), both counted from 1.
int inkIn(const std::vector<std::uint32_t>& screen, int row, int column) {
  int inked = 0;
  for (int y = (row - 1) * 16; y < row * 16; ++y) {
    for (int x = (column - 1) * 8; x < column * 8; ++x) {
      inked += screen.at(static_cast<std::size_t>(y * 640 + x)) == kWhite;
    }
  }
  return inked;
}

TEST(NameGlyphs, IbmAndRowThirteenNamesShowOnTheTable) {
  struct Name {
    const char* typed;
    std::string stored;
  };
  const Name names[] = {
      {"髙橋", "\xFB\xFC\x8B\xB4"},
      {"山﨑", "\x8E\x52\xFA\xB1"},
      {"①②③", "\x87\x40\x87\x41\x87\x42"},
  };
  std::string script;
  for (int slot = 1; slot <= 3; ++slot) {
    script += "key:0\nkey:" + std::to_string(slot) + "\nline:" + names[slot - 1].typed + "\n";
  }
  ScratchDir dir;
  const HeadlessRun run = runHeadless(script + "dump:select\nkey:q\n", dir.path());
  ASSERT_EQ(run.status, 0) << run.stderrText;

  const std::vector<std::uint8_t> file = run.recordsFile();
  const auto lines = run.textLines("select");
  const std::vector<std::uint32_t> screen = run.screen("select");
  for (int slot = 1; slot <= 3; ++slot) {
    const Name& name = names[slot - 1];
    SCOPED_TRACE(name.typed);
    const auto record = file.begin() + (slot - 1) * 128;
    EXPECT_EQ(std::string(record, record + static_cast<std::ptrdiff_t>(name.stored.size())),
              name.stored);
    const int row = 6 + slot;
    const std::string typed = name.typed;
    EXPECT_EQ(lines.at(static_cast<std::size_t>(row - 1)).substr(kNameColumn - 1, typed.size()),
              typed);
    const int cells = static_cast<int>(name.stored.size());
    for (int column = kNameColumn; column < kNameColumn + cells; ++column) {
      EXPECT_GT(inkIn(screen, row, column), 0) << "row " << row << ", column " << column;
    }
    EXPECT_EQ(inkIn(screen, row, kNameColumn + cells), 0) << "the blank after the name";
  }
}

}  // namespace
}  // namespace lapo
