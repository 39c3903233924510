// The letters of each screen, from the controls table.
#include "app/letters_read.h"

#include "game/controls.h"

namespace lapo {

std::string lettersReadOn(Screen screen) {
  // The name entry that follows the registration's slot is typed, and takes any letter; the
  // intro drops what is typed, and the results go on at any key alike.
  std::string letters;
  for (const char key : keysReadOn(screen)) {
    if (key >= 'a' && key <= 'z') letters += key;
  }
  return letters;
}

}  // namespace lapo
