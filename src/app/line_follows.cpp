// The registration screen's slot digit, then its name.
#include "app/line_follows.h"

namespace lapo {

bool lineFollowsOn(Screen screen) {
  return screen == Screen::kRegister;
}

}  // namespace lapo
