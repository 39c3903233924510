// The image bank (first cut: nothing plotted yet).
#include "images/image_bank.h"

#include "app/game.h"

namespace lapo {

void buildImageBank(Game& /*game*/) {}

}  // namespace lapo
