// Reading the headless runner's scripts.
#include "headless/script.h"

#include <charconv>
#include <fstream>
#include <sstream>

#include "machine/charset.h"
#include "machine/keyboard.h"
#include "machine/utf8_path.h"

namespace lapo {

namespace {

struct NamedKey {
  std::string_view name;
  char code;
};

constexpr NamedKey kNamedKeys[] = {
    {"{enter}", kEnterKey},   {"{backspace}", kBackspaceKey},
    {"{escape}", kEscapeKey}, {"{tab}", kTabKey},
    {"{space}", ' '},         {"{right}", kRightKey},
    {"{left}", kLeftKey},     {"{up}", kUpKey},
    {"{down}", kDownKey},     {"{home}", kHomeKey},
    {"{insert}", kInsertKey}, {"{delete}", kDeleteKey},
};

constexpr std::int64_t kMaxIdle = 1'000'000'000;

[[noreturn]] void fail(int lineNo, const std::string& why) {
  throw ScriptError("script line " + std::to_string(lineNo) + ": " + why);
}

ScriptUnit keyUnit(std::string sjis) {
  return {ScriptUnit::Kind::kKey, std::move(sjis), 0};
}

// Each character of UTF-8 text as one Shift-JIS key.
void addKeys(Script& script, std::string_view utf8, int lineNo) {
  const auto converted = tryToShiftJis(utf8);
  if (!converted) fail(lineNo, "text has a character with no Shift-JIS form: " + std::string(utf8));
  const std::string& sjis = *converted;
  for (std::size_t pos = 0; pos < sjis.size();) {
    const auto length = static_cast<std::size_t>(charLength(sjis, pos));
    script.push_back(keyUnit(sjis.substr(pos, length)));
    pos += length;
  }
}

void addOneKey(Script& script, std::string_view value, int lineNo) {
  for (const NamedKey& named : kNamedKeys) {
    if (value == named.name) {
      script.push_back(keyUnit(std::string(1, named.code)));
      return;
    }
  }
  const auto sjis = tryToShiftJis(value);
  if (!sjis) fail(lineNo, "key has no Shift-JIS form: " + std::string(value));
  if (sjis->empty() || static_cast<std::size_t>(charLength(*sjis, 0)) != sjis->size()) {
    fail(lineNo, "key: takes exactly one character or a named key such as {enter}");
  }
  script.push_back(keyUnit(*sjis));
}

void addIdle(Script& script, std::string_view value, int lineNo) {
  std::int64_t count = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), count);
  if (error != std::errc() || end != value.data() + value.size() || count < 1 || count > kMaxIdle) {
    fail(lineNo, "idle: takes a number of polls from 1 to " + std::to_string(kMaxIdle));
  }
  script.push_back({ScriptUnit::Kind::kIdle, {}, count});
}

bool isDumpName(std::string_view name) {
  if (name.empty() || name.size() > 64) return false;
  for (const char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '_' || c == '-' || c == '.';
    if (!ok) return false;
  }
  return name.front() != '.';
}

void addDump(Script& script, std::string_view name, int lineNo) {
  if (!isDumpName(name)) {
    fail(lineNo, "dump: takes a name of letters, digits, '-', '_' and '.' (not first)");
  }
  script.push_back({ScriptUnit::Kind::kDump, std::string(name), 0});
}

void parseItem(Script& script, std::string_view item, int lineNo) {
  const std::size_t colon = item.find(':');
  if (colon == std::string_view::npos) fail(lineNo, "no item here: " + std::string(item));
  const std::string_view kind = item.substr(0, colon);
  const std::string_view value = item.substr(colon + 1);
  if (kind == "key") {
    addOneKey(script, value, lineNo);
  } else if (kind == "keys") {
    if (value.empty()) fail(lineNo, "keys: needs at least one character");
    addKeys(script, value, lineNo);
  } else if (kind == "line") {
    addKeys(script, value, lineNo);
    script.push_back(keyUnit(std::string(1, kEnterKey)));
  } else if (kind == "idle") {
    addIdle(script, value, lineNo);
  } else if (kind == "dump") {
    addDump(script, value, lineNo);
  } else {
    fail(lineNo, "unknown item '" + std::string(kind) + "'");
  }
}

}  // namespace

Script parseScript(std::istream& in) {
  Script script;
  std::string line;
  for (int lineNo = 1; std::getline(in, line); ++lineNo) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find_first_not_of(" \t") == std::string::npos || line.front() == '#') continue;
    parseItem(script, line, lineNo);
  }
  return script;
}

Script parseScript(std::string_view text) {
  std::istringstream in{std::string(text)};
  return parseScript(in);
}

Script loadScript(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ScriptError("cannot read the script " + utf8Text(path));
  return parseScript(in);
}

std::string scriptItemForKey(std::string_view sjisKey) {
  for (const NamedKey& named : kNamedKeys) {
    if (sjisKey.size() == 1 && sjisKey[0] == named.code) return "key:" + std::string(named.name);
  }
  return "key:" + fromShiftJis(sjisKey);
}

}  // namespace lapo
