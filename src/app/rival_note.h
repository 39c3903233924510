// What the game says of a rival it does not race, as a note each program words for its player:
// refused as the game starts, or sitting out a race on another course than its own.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace lapo {

struct RivalNote {
  enum class Kind { kRefused, kOtherCourse };
  Kind kind = Kind::kRefused;
  std::string file;  // the file it came from, UTF-8
  std::string why;   // kRefused: what is wrong with it
  int drove = 0;     // kOtherCourse: the course it drove
  int course = 0;    // kOtherCourse: the course of the race it sits out
  bool operator==(const RivalNote&) const = default;
};
using RivalNotes = std::function<void(const RivalNote&)>;

// The note in the player's words, the rival called `rival` ("the rival FILE"): "... is refused:
// WHY", or "... drove course 1: it does not race on course 2".
std::string rivalNoteWords(const RivalNote& note, std::string_view rival);
// The note as a program on a terminal tells it, one line on stderr: "lapo: the rival FILE is
// refused: WHY", a control byte of it shown escaped.
void tellRivalOnTerminal(const RivalNote& note);

}  // namespace lapo
