// Recording the keys of a session, and playing them back.
#include "headless/recording_host.h"

#include <algorithm>
#include <utility>

#include "hosts/json.h"
#include "machine/utf8_path.h"

namespace lapo {

RecordingHost::RecordingHost(Host& inner, const std::filesystem::path& path)
    : inner_(inner), path_(path), out_(path, std::ios::binary | std::ios::trunc) {
  if (!out_) throw FatalError("cannot write the recording " + utf8Text(path));
  writeLine("# keys of a session, for lapo --headless --script or lapo --replay");
}

RecordingHost::~RecordingHost() {
  try {
    writeIdle();
  } catch (...) {
    // A recording that cannot be finished is reported by finish(); here it is only closed.
  }
}

std::optional<std::string> RecordingHost::nextKey(InputMode mode, const Machine& machine) {
  std::optional<std::string> key = inner_.nextKey(mode, machine);
  if (key && !key->empty()) {
    writeIdle();
    writeLine(scriptItemForKey(*key));
  } else if (mode == InputMode::kPoll) {
    ++idlePolls_;
  }
  // An empty answer to the line input changes nothing in the game, and a replay's line input
  // passes over idle items anyway: it needs no line.
  return key;
}

void RecordingHost::finish(const Machine& machine) {
  writeIdle();
  // The same figures as a dump's `polls` and `modelMicros`.
  writeLine("# end of the session: polls " + std::to_string(machine.polls) + ", modelMicros " +
            jsonNumber(machine.clock.micros()));
  out_.flush();
  if (!out_) throw FatalError("cannot write the recording " + utf8Text(path_));
  inner_.finish(machine);
}

void RecordingHost::writeIdle() {
  if (idlePolls_ == 0) return;
  writeLine("idle:" + std::to_string(idlePolls_));
  idlePolls_ = 0;
}

void RecordingHost::writeLine(const std::string& line) {
  out_ << line << '\n';
  out_.flush();
}

namespace {

Script withoutDumps(Script script) {
  std::erase_if(script,
                [](const ScriptUnit& unit) { return unit.kind == ScriptUnit::Kind::kDump; });
  return script;
}

}  // namespace

ReplayHost::ReplayHost(Script script, Host& live, std::function<void()> onScriptEnd)
    : live_(live), onScriptEnd_(std::move(onScriptEnd)) {
  feed_.emplace(withoutDumps(std::move(script)), ".");
}

std::optional<std::string> ReplayHost::nextKey(InputMode mode, const Machine& machine) {
  if (feed_) {
    try {
      return feed_->nextKey(mode, machine);
    } catch (const InputEnded&) {
      feed_.reset();
      // Keys pressed while the replay ran were meant for nobody.
      live_.discardTypedKeys();
      if (onScriptEnd_) onScriptEnd_();
    }
  }
  return live_.nextKey(mode, machine);
}

}  // namespace lapo
