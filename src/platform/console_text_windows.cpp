// A stream buffer that hands the game's UTF-8 text to WriteConsoleW: a console given UTF-8 bytes
// shows them only as its code page and font allow, and cuts a character split across two writes.
#include <io.h>
#include <windows.h>

#include <memory>
#include <streambuf>
#include <string>
#include <vector>

#include "platform/console_text.h"

namespace lapo {

namespace {

// How many of `text`'s last bytes begin a character that the next write completes.
std::size_t unfinishedTail(const std::string& text) {
  const std::size_t size = text.size();
  for (std::size_t back = 1; back <= 3 && back <= size; ++back) {
    const auto byte = static_cast<unsigned char>(text[size - back]);
    if ((byte & 0xC0) == 0x80) continue;  // a continuation byte: look further back
    const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    return length > back ? back : 0;
  }
  return 0;
}

class ConsoleBuffer : public std::streambuf {
 public:
  explicit ConsoleBuffer(HANDLE console) : console_(console) {}

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    pending_.push_back(traits_type::to_char_type(c));
    if (c == '\n') send();
    return c;
  }

  std::streamsize xsputn(const char* text, std::streamsize count) override {
    pending_.append(text, static_cast<std::size_t>(count));
    send();
    return count;
  }

  int sync() override {
    send();
    return 0;
  }

 private:
  void send() {
    const std::size_t whole = pending_.size() - unfinishedTail(pending_);
    if (whole == 0) return;
    const int length =
        MultiByteToWideChar(CP_UTF8, 0, pending_.data(), static_cast<int>(whole), nullptr, 0);
    if (length > 0) {
      std::vector<wchar_t> wide(static_cast<std::size_t>(length));
      MultiByteToWideChar(CP_UTF8, 0, pending_.data(), static_cast<int>(whole), wide.data(),
                          length);
      DWORD written = 0;
      WriteConsoleW(console_, wide.data(), static_cast<DWORD>(length), &written, nullptr);
    }
    pending_.erase(0, whole);
  }

  HANDLE console_;
  std::string pending_;
};

}  // namespace

std::unique_ptr<std::streambuf> consoleTextBuffer(std::FILE* file) {
  const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
  DWORD mode = 0;
  if (handle == INVALID_HANDLE_VALUE || !GetConsoleMode(handle, &mode)) return nullptr;
  return std::make_unique<ConsoleBuffer>(handle);
}

}  // namespace lapo
