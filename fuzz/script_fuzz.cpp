// Fuzzes the script reader: any text is either a script or a ScriptError that names the line
// of the item it could not take.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "headless/script.h"
#include "machine/keyboard.h"

namespace {

[[noreturn]] void fault(const char* what, const std::string& detail) {
  std::fprintf(stderr, "%s: %s\n", what, detail.c_str());
  std::abort();
}

// getline's count of lines: every '\n' ends one, and text after the last one is one more.
int lineCount(std::string_view text) {
  int lines = 0;
  for (const char c : text) lines += c == '\n' ? 1 : 0;
  if (!text.empty() && text.back() != '\n') ++lines;
  return lines;
}

// The line number in "... line N: ...", or 0 when there is none.
int namedLine(const std::string& message) {
  const auto at = message.find("line ");
  if (at == std::string::npos) return 0;
  int number = 0;
  std::size_t i = at + 5;
  for (; i < message.size() && message[i] >= '0' && message[i] <= '9'; ++i) {
    if (number > 100'000'000) return 0;
    number = number * 10 + (message[i] - '0');
  }
  return i == at + 5 ? 0 : number;
}

void checkUnits(const lapo::Script& script) {
  for (const lapo::ScriptUnit& unit : script) {
    switch (unit.kind) {
      case lapo::ScriptUnit::Kind::kKey:
        // One character: one byte, or a lead and a trail byte.
        if (unit.text.empty() || unit.text.size() > 2)
          fault("key of no single character", unit.text);
        break;
      case lapo::ScriptUnit::Kind::kIdle:
        if (unit.count < 1) fault("idle unit of no polls", std::to_string(unit.count));
        break;
      case lapo::ScriptUnit::Kind::kDump:
        if (unit.text.empty() || unit.text.find('/') != std::string::npos ||
            unit.text.front() == '.') {
          fault("dump name that could leave the dump folder", unit.text);
        }
        break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    checkUnits(lapo::parseScript(text));
  } catch (const lapo::ScriptError& error) {
    const int line = namedLine(error.what());
    if (line < 1 || line > lineCount(text)) {
      fault("script error without the number of a line of the script", error.what());
    }
  }
  return 0;
}
