// The intro (first cut: nothing played yet).
#include "app/intro.h"

namespace lapo {

void playIntro(Game& /*game*/) {}

}  // namespace lapo
