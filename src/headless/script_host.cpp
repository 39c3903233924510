// Serving a script to the game's key polls and line input.
#include "headless/script_host.h"

#include <utility>

#include "headless/dump.h"

namespace lapo {

ScriptHost::ScriptHost(Script script, std::filesystem::path dumpDir, bool realtime)
    : script_(std::move(script)), dumpDir_(std::move(dumpDir)), realtime_(realtime) {}

void ScriptHost::displayFrame(const Machine& machine) {
  if (realtime_) keepPace(pacer_, machine.clock.nanos());
}

std::optional<std::string> ScriptHost::nextKey(InputMode mode, const Machine& machine) {
  for (;;) {
    if (idleLeft_ > 0) {
      if (mode == InputMode::kLine) {
        idleLeft_ = 0;  // a line input waits through idle polls
        continue;
      }
      --idleLeft_;
      return std::nullopt;
    }
    if (next_ >= script_.size()) throw InputEnded{};
    const ScriptUnit& unit = script_[next_++];
    switch (unit.kind) {
      case ScriptUnit::Kind::kDump:
        writeDump(unit.text, machine);
        break;
      case ScriptUnit::Kind::kIdle:
        idleLeft_ = unit.count;
        break;
      case ScriptUnit::Kind::kKey:
        if (mode == InputMode::kPoll && unit.text.size() == 1) {
          const std::optional<char> game = bindings_.gameKeyOf(unit.text[0]);
          return game ? std::optional<std::string>(std::string(1, *game)) : std::nullopt;
        }
        return unit.text;
    }
  }
}

void ScriptHost::writeDump(std::string_view name, const Machine& machine) const {
  writeDumpSet(dumpDir_, name, machine);
}

}  // namespace lapo
