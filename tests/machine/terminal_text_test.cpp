// Text bound for a terminal: every control byte shown as \xNN, so that no name or file's bytes
// can clear the screen, hide what follows or start a line of its own; all else kept as it is.
#include "machine/terminal_text.h"

#include <gtest/gtest.h>

#include <string>

namespace lapo {
namespace {

TEST(TerminalText, ShowsEveryControlByteEscapedAndKeepsTheRest) {
  struct Case {
    const char* what;
    std::string text;
    std::string shown;
  };
  const Case cases[] = {
      {"a plain name", "ALICE", "ALICE"},
      {"a name that clears the screen", "\x1b[2J", "\\x1b[2J"},
      {"a name that hides what follows it", "AL\x1b[8m", "AL\\x1b[8m"},
      {"a name that starts a line of its own", "X\nfake: checked", "X\\x0afake: checked"},
      {"a carriage return that writes over the line", "A\rB", "A\\x0dB"},
      {"a delete", "A\x7fZ", "A\\x7fZ"},
      {"a tab", "A\tB", "A\\x09B"},
      {"a zero byte and the bell", std::string("A\0B\a", 4), "A\\x00B\\x07"},
      {"the last byte before the blank", "\x1f ", "\\x1f "},
      {"Japanese, a backslash and a tilde", "山田 C:\\ ~", "山田 C:\\ ~"},
      {"nothing", "", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(terminalText(c.text), c.shown) << c.what;
}

// Every byte from 0 to 255 either goes through as it is or comes out as four printable
// characters; none of what comes out is a control byte.
TEST(TerminalText, LeavesNoControlByteAtAll) {
  std::string every;
  for (int byte = 0; byte < 256; ++byte) every += static_cast<char>(byte);
  const std::string shown = terminalText(every);
  for (const char c : shown) {
    const auto byte = static_cast<unsigned char>(c);
    EXPECT_TRUE(byte >= 0x20 && byte != 0x7F) << static_cast<int>(byte);
  }
  EXPECT_EQ(shown.size(), 256 + 33 * 3);  // 0x00-0x1F and 0x7F grow from one byte to four
}

}  // namespace
}  // namespace lapo
