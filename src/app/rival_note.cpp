// The rivals' notes in words.
#include "app/rival_note.h"

#include <iostream>

#include "machine/terminal_text.h"

namespace lapo {

std::string rivalNoteWords(const RivalNote& note, std::string_view rival) {
  if (note.kind == RivalNote::Kind::kRefused) {
    return std::string(rival) + " is refused: " + note.why;
  }
  return std::string(rival) + " drove course " + std::to_string(note.drove) +
         ": it does not race on course " + std::to_string(note.course);
}

void tellRivalOnTerminal(const RivalNote& note) {
  std::cerr << "lapo: " << terminalText(rivalNoteWords(note, "the rival " + note.file)) << '\n'
            << std::flush;
}

}  // namespace lapo
