// Checking a ghost: its keys driven from the start gate of its course on a fresh model, with no
// records file, prove the laps and the total it claims, whoever drove it and wherever it came
// from. `lapo --check-ghost`, the rivals and the page all check a ghost this one way.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/game_state.h"
#include "images/image_bank.h"
#include "machine/graphics_plane.h"
#include "race/ghost_race.h"
#include "roster/ghost_file.h"

namespace lapo {

// What a race on a course starts from: the picture, the state and the car's pictures as the
// game leaves them when "s" starts it.
struct StartGate {
  GraphicsPlane plane;
  GameState state;
  ImageBank images;
};

// The start gate of `course` (1-4), built by the game's own start-up and drive screen.
const StartGate& startGateOf(int course);

struct GhostCheck {
  std::optional<GhostRecord> ghost;  // as read; nothing when the bytes are no ghost
  bool checked = false;
  std::string why;   // what is wrong, when not checked
  LapTicks laps{};   // the laps its keys drove, when checked
  GhostTrack track;  // where its car was, when checked
};

GhostCheck checkGhost(const GhostRecord& ghost);
// The ticks of the three laps `ghost`'s keys drive, whatever laps it claims; zeros when they
// drive no whole race.
LapTicks drivenLaps(GhostRecord ghost);
GhostCheck checkGhostBytes(std::string_view bytes);
GhostCheck checkGhostFile(const std::filesystem::path& path);

// The driver's name as UTF-8, without the blanks the records file pads it with; a first-format
// ghost names no driver and is called after its slot ("player 3").
std::string ghostDriver(const GhostRecord& ghost);
// The same in the screen's character set, Shift-JIS, as it is drawn.
std::string ghostDriverBytes(const GhostRecord& ghost);
// A time in ticks as the results screen writes it, without the field's leading blanks ("51.43").
std::string ghostSeconds(float ticks, std::string_view field);

// One line of `lapo --check-ghost`: "FILE: course 1, ALICE, laps 17.22 17.10 17.11, total 51.43
// sec, checked", or "FILE: not checked: WHY" (with what is known of the ghost before WHY); a
// control byte of the file's or the driver's name shown escaped ("\x1b"), as in rivalLine.
std::string checkLine(const std::string& file, const GhostCheck& check);
// What the page says of a rival it was given: "Rival: ALICE, course 1, 51.43 sec, checked", or
// "Rival ALICE, course 1, refused: WHY" ("Rival refused: WHY" when it is no ghost at all).
std::string rivalLine(const GhostCheck& check);
// The same as one JSON object, with the link that carries the ghost ("link": "#ghost=...").
std::string checkJson(const std::string& file, const GhostCheck& check);

// `lapo --check-ghost FILE...`: one line a file on `out` (or a JSON array with `json`); 0 when
// every file checks, 1 otherwise.
int runGhostChecks(const std::vector<std::filesystem::path>& files, bool json, std::ostream& out);

}  // namespace lapo
