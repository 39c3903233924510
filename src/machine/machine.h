// The whole modelled machine as data: graphics plane, palette, text layer, clock and counters.
// Hosts read it to present a frame or to write a dump; only ScreenServices changes it.
#pragma once

#include <bitset>
#include <cstdint>
#include <span>
#include <string>

#include "machine/clock.h"
#include "machine/compose.h"
#include "machine/graphics_plane.h"
#include "machine/text_layer.h"

namespace lapo {

// What the program running on the machine tells its host beyond the machine's state. Every
// answer has a default, so a program (or a test) tells only what it has.
class ProgramHooks {
 public:
  virtual ~ProgramHooks() = default;
  // What the program adds to a dump: JSON object members (`"name":value,...`), without the
  // braces; empty for none.
  virtual std::string describe() const { return {}; }
  // What the program draws over the composed picture (one 0x00RRGGBB word a pixel, 640 x 400),
  // never into the plane or the text layer: hosts call it after composing. It gives the rows it
  // drew on (compose.h's pixelRows).
  virtual ComposedRows drawOverlays(Picture /*picture*/) const {
    return {};
  }  // Whether it draws anything over the picture at all: a host whose picture stands may then skip
  // composing it again.
  virtual bool drawsOverlays() const { return false; }

  // The lower-case letters the program's screen reads while it polls now, so that a host can
  // tell the player that Caps Lock is on when one of them comes in upper case (a different
  // key); empty for a screen that reads none or takes any key alike.
  virtual std::string lettersRead() const { return {}; }
  // Whether the key the program's screen polls for is followed at once by a typed line (the
  // registration's slot, then the name): a host whose line takes text otherwise than its polls
  // take keys turns its text input on already.
  virtual bool lineFollows() const { return false; }
};

struct Machine;
// The hooks the program handed over, or the defaults.
const ProgramHooks& hooksOf(const Machine& machine);

struct Machine {
  GraphicsPlane plane;
  Palette palette;
  TextLayer text;
  ModelClock clock;
  std::int64_t beeps = 0;
  std::int64_t polls = 0;
  // Bumped by every change of the plane, palette or text layer, so a host presents only when
  // something changed.
  std::uint64_t changes = 0;
  // A moving picture has been taken away and is not yet drawn at its new place: a host may
  // hold its presents until it is whole again, so the picture never shows without it.
  bool moveUnderway = false;
  // What the program running on the machine tells its host; the program hands it over at its
  // start and keeps it for as long as it runs. None: the defaults.
  const ProgramHooks* program = nullptr;
};

inline const ProgramHooks& hooksOf(const Machine& machine) {
  static const ProgramHooks none;
  return machine.program != nullptr ? *machine.program : none;
}

}  // namespace lapo
