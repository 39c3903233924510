// The text layer: cells, two-byte characters, wrapping, scrolling and print zones.
#include "machine/text_layer.h"

#include <gtest/gtest.h>

#include <string>

namespace lapo {
namespace {

constexpr char kNoboru[] = "\x93\x6f";  // a two-byte character (kanji)

std::string rowBytes(const TextLayer& text, int row) {
  std::string bytes;
  for (int column = 1; column <= kTextColumns; ++column) {
    bytes += static_cast<char>(text.cell(row, column).byte);
  }
  return bytes;
}

TEST(TextLayer, PrintsAtTheCursorInTheTextColour) {
  TextLayer text;
  text.locate(23, 5);
  text.setColour(2);
  text.print("Quit ( Q )");
  EXPECT_EQ(rowBytes(text, 23).substr(4, 10), "Quit ( Q )");
  EXPECT_EQ(text.cell(23, 5).colour, 2);
  EXPECT_EQ(text.cell(23, 4).byte, ' ');
  EXPECT_EQ(text.row(), 23);
  EXPECT_EQ(text.column(), 15);
  text.lineEnd();
  EXPECT_EQ(text.row(), 24);
  EXPECT_EQ(text.column(), 1);
}

TEST(TextLayer, TwoByteCharacterTakesTwoCells) {
  TextLayer text;
  text.locate(19, 5);
  text.print(std::string(kNoboru) + "A");
  EXPECT_EQ(text.cell(19, 5).part, CellPart::kLead);
  EXPECT_EQ(text.cell(19, 5).byte, 0x93);
  EXPECT_EQ(text.cell(19, 6).part, CellPart::kTrail);
  EXPECT_EQ(text.cell(19, 6).byte, 0x6f);
  EXPECT_EQ(text.cell(19, 7).byte, 'A');
  EXPECT_EQ(text.column(), 8);
}

TEST(TextLayer, LoneLeadByteTakesOneCell) {
  TextLayer text;
  text.print("\x93");
  text.print(" ");  // a separate print never pairs with the byte before
  EXPECT_EQ(text.cell(1, 1).part, CellPart::kSingle);
  EXPECT_EQ(text.cell(1, 1).byte, 0x93);
  EXPECT_EQ(text.cell(1, 2).byte, ' ');
  EXPECT_EQ(text.column(), 3);
}

TEST(TextLayer, OverwritingHalfACharacterBlanksTheOtherHalf) {
  TextLayer text;
  text.locate(1, 10);
  text.print(std::string(kNoboru) + kNoboru);  // columns 10-13
  text.locate(1, 11);
  text.print("x");  // lands on the trail of the first
  EXPECT_EQ(text.cell(1, 10).byte, ' ');
  EXPECT_EQ(text.cell(1, 10).part, CellPart::kSingle);
  EXPECT_EQ(text.cell(1, 11).byte, 'x');
  text.print("y");  // lands on the lead of the second
  EXPECT_EQ(text.cell(1, 12).byte, 'y');
  EXPECT_EQ(text.cell(1, 13).byte, ' ');
  EXPECT_EQ(text.cell(1, 13).part, CellPart::kSingle);
}

TEST(TextLayer, WrapsPastColumn80AndNeverSplitsATwoByteCharacter) {
  TextLayer text;
  text.locate(3, 79);
  text.print("ab");
  EXPECT_EQ(text.cell(3, 80).byte, 'b');
  text.print("c");
  EXPECT_EQ(text.cell(4, 1).byte, 'c');

  text.locate(6, 80);
  text.print(kNoboru);
  EXPECT_EQ(text.cell(6, 80).byte, ' ');
  EXPECT_EQ(text.cell(7, 1).part, CellPart::kLead);
  EXPECT_EQ(text.cell(7, 2).part, CellPart::kTrail);
}

TEST(TextLayer, LineEndOnTheLastRowScrollsUp) {
  TextLayer text;
  text.locate(1, 1);
  text.print("top");
  text.locate(25, 1);
  text.print("bottom");
  text.lineEnd();
  EXPECT_EQ(rowBytes(text, 24).substr(0, 6), "bottom");
  EXPECT_EQ(rowBytes(text, 25), std::string(80, ' '));
  EXPECT_EQ(text.row(), 25);
  EXPECT_EQ(text.column(), 1);
  EXPECT_EQ(rowBytes(text, 1).substr(0, 3), "   ");
}

TEST(TextLayer, NextZoneStepsToTheNext14ColumnZone) {
  struct Case {
    int from;
    int row;
    int column;
  };
  // Zones start at 1, 15, 29, 43, 57; a step that would reach 71 ends the line.
  const Case cases[] = {{8, 10, 15},  {5, 10, 15}, {15, 10, 29}, {1, 10, 15},
                        {44, 10, 57}, {57, 11, 1}, {60, 11, 1}};
  for (const Case& c : cases) {
    TextLayer text;
    text.locate(10, c.from);
    text.nextZone();
    EXPECT_EQ(text.row(), c.row) << "from " << c.from;
    EXPECT_EQ(text.column(), c.column) << "from " << c.from;
  }
}

TEST(TextLayer, EraseBackBlanksCellsBehindTheCursor) {
  TextLayer text;
  text.locate(21, 16);
  text.print(std::string("ab") + kNoboru);
  text.eraseBack(2);
  EXPECT_EQ(text.column(), 18);
  EXPECT_EQ(text.cell(21, 18).byte, ' ');
  EXPECT_EQ(text.cell(21, 19).byte, ' ');
  EXPECT_EQ(text.cell(21, 17).byte, 'b');
}

TEST(TextLayer, ClearBlanksEveryCellAndHomesTheCursor) {
  TextLayer text;
  text.locate(12, 40);
  text.print("x");
  text.clear();
  EXPECT_EQ(text.cell(12, 40).byte, ' ');
  EXPECT_EQ(text.row(), 1);
  EXPECT_EQ(text.column(), 1);
}

}  // namespace
}  // namespace lapo
