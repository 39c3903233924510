// Recorded sessions: a host that writes every key poll and line input of a session as a
// script of the headless runner, and a host that plays such a script back before the live
// keys take over.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "headless/script.h"
#include "headless/script_host.h"
#include "machine/host.h"

namespace lapo {

// Passes everything on to `inner` and writes what each key poll and line input was given:
// runs of empty polls as `idle:N`, keys as `key:X`. The script ends with a comment giving the
// polls and the modelled time at the end, which a replay of it reaches again.
class RecordingHost : public Host {
 public:
  // Throws FatalError when the file cannot be written.
  RecordingHost(Host& inner, const std::filesystem::path& path);
  ~RecordingHost() override;
  RecordingHost(const RecordingHost&) = delete;
  RecordingHost& operator=(const RecordingHost&) = delete;

  void displayFrame(const Machine& machine) override { inner_.displayFrame(machine); }
  std::optional<std::string> nextKey(InputMode mode, const Machine& machine) override;
  void beep() override { inner_.beep(); }
  void discardTypedKeys() override { inner_.discardTypedKeys(); }
  void finish(const Machine& machine) override;
  void holdMessage(const Machine& machine) override { inner_.holdMessage(machine); }

 private:
  void writeIdle();
  void writeLine(const std::string& line);

  Host& inner_;
  std::filesystem::path path_;
  std::ofstream out_;
  std::int64_t idlePolls_ = 0;
};

// Serves the keys of a script (its dump items left out) and takes everything else from
// `live`; when the script has no more keys, the live keys take over and `onScriptEnd` is
// called once.
class ReplayHost : public Host {
 public:
  ReplayHost(Script script, Host& live, std::function<void()> onScriptEnd = {});

  void displayFrame(const Machine& machine) override { live_.displayFrame(machine); }
  std::optional<std::string> nextKey(InputMode mode, const Machine& machine) override;
  void beep() override { live_.beep(); }
  void discardTypedKeys() override { live_.discardTypedKeys(); }
  void finish(const Machine& machine) override { live_.finish(machine); }
  void holdMessage(const Machine& machine) override { live_.holdMessage(machine); }
  bool scriptEnded() const { return !feed_; }

 private:
  std::optional<ScriptHost> feed_;
  Host& live_;
  std::function<void()> onScriptEnd_;
};

}  // namespace lapo
