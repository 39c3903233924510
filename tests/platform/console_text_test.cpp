// The game's text on a Windows console: what reaches the console's cells is the UTF-16 of the
// UTF-8 the game wrote, a character split across two writes included; a file gets no console
// buffer, so redirected output stays UTF-8 bytes.
#ifdef _WIN32
#include "platform/console_text.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <memory>
#include <ostream>
#include <string>

#include "support/files.h"

namespace lapo {
namespace {

// A console of the test's own and its screen buffer, reached as a C stream, as the game's
// stdout reaches the console of cmd.exe.
class ConsoleTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FreeConsole();  // a console of its own, whatever the test program was started from
    ownConsole_ = AllocConsole() != 0;
    ASSERT_TRUE(ownConsole_) << "no console: " << GetLastError();
    screen_ =
        CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, CONSOLE_TEXTMODE_BUFFER, nullptr);
    ASSERT_NE(screen_, INVALID_HANDLE_VALUE) << "no console screen buffer: " << GetLastError();
    DWORD mode = 0;  // Wine's console is a real one only with a display to show it on
    ASSERT_TRUE(GetConsoleMode(screen_, &mode)) << "not a console: " << GetLastError();
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(screen_), _O_WRONLY);
    ASSERT_NE(fd, -1);
    file_ = _fdopen(fd, "w");
    ASSERT_NE(file_, nullptr);
  }

  void TearDown() override {
    if (file_ != nullptr) {
      std::fclose(file_);  // closes the screen buffer's handle with it
    } else if (screen_ != INVALID_HANDLE_VALUE) {
      CloseHandle(screen_);
    }
    if (ownConsole_) FreeConsole();
  }

  // The first `length` cells of the buffer's first line.
  std::wstring firstCells(DWORD length) const {
    std::wstring cells(length, L'\0');
    DWORD read = 0;
    ReadConsoleOutputCharacterW(screen_, cells.data(), length, COORD{0, 0}, &read);
    cells.resize(read);
    return cells;
  }

  bool ownConsole_ = false;
  HANDLE screen_ = INVALID_HANDLE_VALUE;
  std::FILE* file_ = nullptr;
};

TEST_F(ConsoleTextTest, AJapaneseNameReachesTheConsoleAsItsCharactersEvenSplitAcrossWrites) {
  const std::unique_ptr<std::streambuf> buffer = consoleTextBuffer(file_);
  ASSERT_NE(buffer, nullptr) << "a console screen buffer was not seen as a console";
  std::ostream stream(buffer.get());
  const std::string name =
      "\xEF\xBD\xB7\xEF\xBD\xAC\xEF\xBE\x9B\xEF\xBE\x99 \xE8\x8A\xB1\xE5\xAD\x90";
  // Cut inside the first character and inside 花: each piece alone is no whole UTF-8.
  stream << "g: " << name.substr(0, 1);
  stream.flush();
  stream << name.substr(1, 13);
  stream.flush();
  stream << name.substr(14) << ", checked\n";
  stream.flush();
  const std::wstring shown = L"g: \uFF77\uFF6C\uFF9B\uFF99 \u82B1\u5B50, checked";
  EXPECT_EQ(firstCells(static_cast<DWORD>(shown.size())), shown);
}

TEST(ConsoleText, AFileOrAPipeGetsNoConsoleBuffer) {
  testing::ScratchDir dir;
  const std::unique_ptr<std::FILE, decltype(&std::fclose)> file(
      _wfopen((dir.path() / L"out.txt").c_str(), L"wb"), &std::fclose);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(consoleTextBuffer(file.get()), nullptr);
}

}  // namespace
}  // namespace lapo
#endif
