// ScreenServices: the one facade the game calls to draw, print, read keys, beep and wait.
// Every call does its work on the modelled machine and charges its cost to the modelled clock;
// whenever the clock passes a display deadline the host is given a frame.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "machine/clock.h"
#include "machine/host.h"
#include "machine/machine.h"

namespace lapo {

// How a printed item ends.
enum class Ending { kNothing, kNextZone, kLineEnd };

class ScreenServices {
 public:
  explicit ScreenServices(Host& host, const ServiceCosts& costs = kOldMachineCosts);

  // Graphics. Colours are colour numbers 0-15; corners are inclusive.
  void setPalette(int colour, int red, int green, int blue);
  void resetPalette();
  void line(int x1, int y1, int x2, int y2, int colour);
  void box(int x1, int y1, int x2, int y2, int colour);
  void filledBox(int x1, int y1, int x2, int y2, int colour);
  void setPixel(int x, int y, int colour);
  int readPixel(int x, int y);
  Image capture(int x1, int y1, int x2, int y2);
  void drawImage(int x, int y, const Image& image);  // exclusive-or
  void clearScreen();                                // text and graphics
  void clearText();
  // A moving picture is taken away (beginMove) and drawn again at its new place (endMove):
  // between the two a host may hold its presents. They cost nothing and draw nothing.
  void beginMove() { machine_.moveUnderway = true; }
  void endMove() { machine_.moveUnderway = false; }

  // Text. `sjis` is Shift-JIS bytes; use `toShiftJis` for the game's UTF-8 literals.
  void locate(int row, int column);
  void setTextColour(int colour);
  void print(std::string_view sjis, Ending ending = Ending::kNothing);
  void printNumber(float value, Ending ending = Ending::kNothing);
  void printField(std::string_view format, float value, Ending ending = Ending::kNothing);
  void printField(std::string_view format, double value, Ending ending = Ending::kNothing);

  // Keyboard. `pollKey` returns at once: "" or one key as typed (two bytes for a two-byte
  // character). `inputLine` prints the prompt, then reads one line with echo at the cursor,
  // Backspace and Enter, at most 255 bytes, and ends it with a line end. Tab is taken into the
  // line and echoed as blanks up to the next tab stop.
  std::string pollKey();
  std::string inputLine(std::string_view sjisPrompt);
  void discardTypedKeys();

  void beep();
  // A counted busy wait of empty iterations: only modelled time passes.
  void busyWait(std::int64_t iterations);
  // Ends the program with an exit status (through ProgramExit).
  [[noreturn]] void exitProgram(int status);

  const Machine& machine() const { return machine_; }
  Machine& machine() { return machine_; }
  const ServiceCosts& costs() const { return costs_; }

 private:
  void charge(std::int64_t nanos);
  void changed() { ++machine_.changes; }
  void printEnding(Ending ending);
  std::string nextKey(InputMode mode);
  int echo(const std::string& key);

  struct TypedCharacter {
    std::size_t bytes;
    int cells;
  };

  Host& host_;
  const ServiceCosts& costs_;
  Machine machine_;
};

}  // namespace lapo
