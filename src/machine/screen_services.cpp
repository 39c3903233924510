// ScreenServices: each service works on the modelled machine and charges the modelled clock.
#include "machine/screen_services.h"

#include <cstdlib>
#include <vector>

#include "machine/keyboard.h"
#include "machine/number_format.h"

namespace lapo {

namespace {

std::int64_t boxPixels(int x1, int y1, int x2, int y2) {
  return static_cast<std::int64_t>(std::abs(x2 - x1) + 1) * (std::abs(y2 - y1) + 1);
}

constexpr int kTabWidth = 8;  // Tab moves the echo on to the next tab stop of eight columns

// The line takes every character but the control codes (below 0x20, and Delete's 0x7F), whatever
// the host they come from; Tab is one of its characters, as the name rules skip leading tabs and
// keep inner ones.
bool isLineCharacter(const std::string& key) {
  if (key.empty()) return false;
  if (key == std::string(1, kTabKey)) return true;
  const auto code = static_cast<unsigned char>(key[0]);
  return key.size() > 1 || (code >= 0x20 && code != static_cast<unsigned char>(kDeleteKey));
}

// The cursor as one count of cells from the top left; column 81 is the first cell of the next row.
int cellIndex(int row, int column) {
  return (row - 1) * kTextColumns + (column - 1);
}

}  // namespace

ScreenServices::ScreenServices(Host& host, const ServiceCosts& costs)
    : host_(host), costs_(costs) {}

void ScreenServices::charge(std::int64_t nanos) {
  machine_.clock.advance(nanos);
  while (machine_.clock.takeDueFrame()) host_.displayFrame(machine_);
}

void ScreenServices::setPalette(int colour, int red, int green, int blue) {
  machine_.palette.set(colour, red, green, blue);
  changed();
  charge(costs_.palette);
}

void ScreenServices::resetPalette() {
  machine_.palette.reset();
  changed();
  charge(costs_.palette);
}

void ScreenServices::line(int x1, int y1, int x2, int y2, int colour) {
  machine_.plane.line(x1, y1, x2, y2, colour);
  changed();
  charge(costs_.lineCall + costs_.linePixel * (std::max(std::abs(x2 - x1), std::abs(y2 - y1)) + 1));
}

void ScreenServices::box(int x1, int y1, int x2, int y2, int colour) {
  machine_.plane.box(x1, y1, x2, y2, colour);
  changed();
  charge(costs_.lineCall + costs_.linePixel * 2 * (std::abs(x2 - x1) + std::abs(y2 - y1) + 2));
}

void ScreenServices::filledBox(int x1, int y1, int x2, int y2, int colour) {
  machine_.plane.filledBox(x1, y1, x2, y2, colour);
  changed();
  charge(costs_.lineCall + costs_.linePixel * boxPixels(x1, y1, x2, y2));
}

void ScreenServices::setPixel(int x, int y, int colour) {
  machine_.plane.setPixel(x, y, colour);
  changed();
  charge(costs_.setPixel);
}

int ScreenServices::readPixel(int x, int y) {
  charge(costs_.readPixel);
  return machine_.plane.pixel(x, y);
}

Image ScreenServices::capture(int x1, int y1, int x2, int y2) {
  charge(costs_.capture);
  return machine_.plane.capture(x1, y1, x2, y2);
}

void ScreenServices::drawImage(int x, int y, const Image& image) {
  machine_.plane.drawImage(x, y, image);
  changed();
  charge(costs_.imageDraw);
}

void ScreenServices::clearScreen() {
  machine_.text.clear();
  machine_.plane.clear();
  changed();
  charge(costs_.clearScreen);
}

void ScreenServices::clearText() {
  machine_.text.clear();
  changed();
  charge(costs_.clearText);
}

void ScreenServices::locate(int row, int column) {
  machine_.text.locate(row, column);
  charge(costs_.locate);
}

void ScreenServices::setTextColour(int colour) {
  machine_.text.setColour(colour);
  charge(costs_.textColour);
}

void ScreenServices::print(std::string_view sjis, Ending ending) {
  machine_.text.print(sjis);
  changed();
  charge(costs_.printCall + costs_.printCell * static_cast<std::int64_t>(sjis.size()));
  printEnding(ending);
}

void ScreenServices::printEnding(Ending ending) {
  switch (ending) {
    case Ending::kNothing:
      return;
    case Ending::kNextZone: {
      const int before = machine_.text.column();
      machine_.text.nextZone();
      const int after = machine_.text.column();
      charge(costs_.printCell * (after > before ? after - before : 1));
      return;
    }
    case Ending::kLineEnd:
      machine_.text.lineEnd();
      charge(costs_.printCell);
      return;
  }
}

void ScreenServices::printNumber(float value, Ending ending) {
  print(plainForm(value), ending);
}

void ScreenServices::printField(std::string_view format, float value, Ending ending) {
  print(fieldForm(format, value), ending);
}

void ScreenServices::printField(std::string_view format, double value, Ending ending) {
  print(fieldForm(format, value), ending);
}

std::string ScreenServices::nextKey(InputMode mode) {
  return host_.nextKey(mode, machine_).value_or(std::string());
}

std::string ScreenServices::pollKey() {
  charge(costs_.poll);
  ++machine_.polls;
  return nextKey(InputMode::kPoll);
}

std::string ScreenServices::inputLine(std::string_view sjisPrompt) {
  print(sjisPrompt);
  std::string typed;
  std::vector<TypedCharacter> characters;  // for Backspace
  for (;;) {
    const std::string key = nextKey(InputMode::kLine);
    if (key == std::string(1, kEnterKey)) break;
    if (key == std::string(1, kBackspaceKey)) {
      if (characters.empty()) continue;
      machine_.text.eraseBack(characters.back().cells);
      typed.resize(typed.size() - characters.back().bytes);
      characters.pop_back();
      changed();
      charge(costs_.printCell);
      continue;
    }
    if (!isLineCharacter(key) || typed.size() + key.size() > kMaxInputLine) continue;
    typed += key;
    characters.push_back({key.size(), echo(key)});
  }
  printEnding(Ending::kLineEnd);
  return typed;
}

// Shows one typed character at the cursor and tells how many cells the cursor went on, the cell
// a two-byte character skips at the right edge included, so Backspace takes back all of them.
int ScreenServices::echo(const std::string& key) {
  const TextLayer& text = machine_.text;
  const int before = cellIndex(text.row(), text.column());
  if (key == std::string(1, kTabKey)) {
    print(std::string(static_cast<std::size_t>(kTabWidth - (text.column() - 1) % kTabWidth), ' '));
  } else {
    print(key);
  }
  int cells = cellIndex(text.row(), text.column()) - before;
  if (cells <= 0) cells += kTextColumns;  // the layer scrolled up a row under the cursor
  return cells;
}

void ScreenServices::discardTypedKeys() {
  host_.discardTypedKeys();
}

void ScreenServices::beep() {
  ++machine_.beeps;
  host_.beep();
  charge(costs_.beep);
}

void ScreenServices::busyWait(std::int64_t iterations) {
  if (iterations > 0) charge(costs_.iteration * iterations);
}

void ScreenServices::exitProgram(int status) {
  throw ProgramExit{status};
}

}  // namespace lapo
