// The interface to the world outside the modelled machine: present a frame, deliver keys, beep.
// The window host, the headless script host and the null host implement it.
#pragma once

#include <optional>
#include <string>

#include "machine/exits.h"
#include "machine/machine.h"

namespace lapo {

enum class InputMode {
  kPoll,  // the game polls without waiting: a key, or nothing
  kLine,  // the line input: wait for the next key typed
};

class Host {
 public:
  virtual ~Host() = default;

  // The modelled time has reached a display deadline: show the screen if it changed, take in
  // what the player typed, and (a paced host) sleep until real time catches up.
  virtual void displayFrame(const Machine& machine) = 0;
  // The next key in Shift-JIS, or nothing (only in kPoll mode).
  virtual std::optional<std::string> nextKey(InputMode mode, const Machine& machine) = 0;
  virtual void beep() = 0;
  // Forget keys typed ahead of the game.
  virtual void discardTypedKeys() {}
  // The program is about to end: a last look at the screen.
  virtual void finish(const Machine& /*machine*/) {}
  // The program ends on a fatal error whose message is on the screen: a host that a player
  // looks at keeps it there until the player has read it (a key, or the window's close).
  virtual void holdMessage(const Machine& /*machine*/) {}
};

}  // namespace lapo
