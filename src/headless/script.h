// The input script of the headless runner: keys, idle polls and dump points, one item a line.
#pragma once

#include <cstdint>
#include <filesystem>
#include <istream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace lapo {

struct ScriptError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct ScriptUnit {
  enum class Kind { kKey, kIdle, kDump };
  Kind kind = Kind::kKey;
  std::string text;        // the key in Shift-JIS, or the dump name
  std::int64_t count = 0;  // polls of an idle unit
  bool operator==(const ScriptUnit&) const = default;
};

using Script = std::vector<ScriptUnit>;

// Throws ScriptError naming the line of the first item it cannot take.
Script parseScript(std::istream& in);
Script parseScript(std::string_view text);
Script loadScript(const std::filesystem::path& path);

// The script form of one key (`key:a`, `key:{enter}`), for recording sessions.
std::string scriptItemForKey(std::string_view sjisKey);

}  // namespace lapo
