// The headless host: every key poll and line input is served from a script, dumps go to files,
// and nothing sleeps unless the run is paced in real time.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include "headless/script.h"
#include "hosts/key_bindings.h"
#include "hosts/pacer.h"
#include "machine/host.h"

namespace lapo {

class ScriptHost : public Host {
 public:
  ScriptHost(Script script, std::filesystem::path dumpDir, bool realtime = false);

  void displayFrame(const Machine& machine) override;
  std::optional<std::string> nextKey(InputMode mode, const Machine& machine) override;
  void beep() override {}

  void writeDump(std::string_view name, const Machine& machine) const;
  // The script's keys are a player's keys: while the game polls, a bound one gives the game's
  // key it is bound to, as in the window.
  void setBindings(KeyBindings bindings) { bindings_ = std::move(bindings); }

 private:
  Script script_;
  std::size_t next_ = 0;
  std::int64_t idleLeft_ = 0;  // polls left of the idle unit being served
  std::filesystem::path dumpDir_;
  bool realtime_;
  Pacer pacer_;
  KeyBindings bindings_;
};

}  // namespace lapo
