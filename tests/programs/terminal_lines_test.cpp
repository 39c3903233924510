// The program's lines on a terminal: wherever a line holds a name or a file's bytes (a ghost file
// checked, a rival refused, an option it does not know, a script's item, a folder that is not
// there), a control byte in them is shown escaped, so that none clears the screen, hides the
// rest of the line or starts a line of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/headless.h"

namespace lapo {
namespace {

namespace fs = std::filesystem;
using testing::readFile;
using testing::runLapo;
using testing::ScratchDir;

struct Hostile {
  const char* what;
  std::string text;
  std::string shown;
};

const Hostile kHostile[] = {
    {"clears the screen", "\x1b[2J", "\\x1b[2J"},
    {"hides what follows", "\x1b[8m", "\\x1b[8m"},
    {"adds a line that reads as checked", "\nfake: checked", "\\x0afake: checked"},
    {"a delete", "\x7f", "\\x7f"},
    {"a tab", "\t", "\\x09"},
};

// Only the line ends are control bytes.
void expectNoControlBytes(const std::string& text) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    EXPECT_TRUE(c == '\n' || (byte >= 0x20 && byte != 0x7F))
        << "byte " << static_cast<int>(byte) << " in: " << text;
  }
}

class TerminalLines : public ::testing::Test {
 protected:
  void SetUp() override {
#ifdef _WIN32
    GTEST_SKIP() << "Windows names no file with control characters, and cmd.exe passes none";
#endif
    std::ofstream(dir.path() / "quit.script") << "key:q\n";
  }

  // Runs the program in the scratch folder; what it printed on stdout and stderr.
  std::string run(const std::vector<std::string>& args, int status) {
    EXPECT_EQ(runLapo(args, dir.path()), status);
    const std::string printed = readFile(dir.path() / "out.txt") + readFile(dir.path() / "err.txt");
    expectNoControlBytes(printed);
    return printed;
  }

  ScratchDir dir;
};

TEST_F(TerminalLines, AFileNameIsShownEscapedWhereverItIsTold) {
  for (const Hostile& h : kHostile) {
    SCOPED_TRACE(h.what);
    EXPECT_EQ(run({"--check-ghost", "g" + h.text + ".ghost"}, 1),
              "g" + h.shown + ".ghost: not checked: No such file or directory\n");
    EXPECT_EQ(run({"--headless", "--script", "quit.script", "--rival", "r" + h.text + ".ghost"}, 0),
              "lapo: the rival r" + h.shown + ".ghost is refused: No such file or directory\n");
    EXPECT_EQ(run({"--headless", "--script", "quit.script", "--dump-dir", "d" + h.text}, 2),
              "lapo: the dump directory \"d" + h.shown + "\" does not exist\n");
    EXPECT_EQ(run({"--headless", "--script", "s" + h.text}, 2),
              "lapo: cannot read the script s" + h.shown + "\n");
  }
}

TEST_F(TerminalLines, AnOptionOrAScriptItemIsShownEscaped) {
  for (const Hostile& h : kHostile) {
    SCOPED_TRACE(h.what);
    EXPECT_EQ(run({"--x" + h.text}, 2),
              "lapo: unknown option --x" + h.shown + "\nTry 'lapo --help'.\n");
    if (h.text.find('\n') != std::string::npos) continue;  // a script's line holds no line end
    std::ofstream(dir.path() / "bad.script") << "key:0\n" << h.text << "x:1\n";
    EXPECT_EQ(run({"--headless", "--script", "bad.script"}, 2),
              "lapo: script line 2: unknown item '" + h.shown + "x'\n");
  }
}

// A records folder that cannot be made ends the game with its name on stderr, escaped.
TEST_F(TerminalLines, ARecordsFolderIsShownEscaped) {
  for (const Hostile& h : kHostile) {
    SCOPED_TRACE(h.what);
    std::ofstream(dir.path() / ("f" + h.text)) << "a file where the folder should be";
    const std::string printed =
        run({"--headless", "--script", "quit.script", "--records-dir", "f" + h.text}, 1);
    EXPECT_NE(printed.find("f" + h.shown), std::string::npos) << printed;
    EXPECT_EQ(printed.find('\n'), printed.size() - 1) << printed;
  }
}

}  // namespace
}  // namespace lapo
