// `lapo --clip FILE --from-ghost GHOST | --from-script SCRIPT`: a race as an animated GIF, made
// without a window; the records a script's game reads are a copy, so nothing of them changes.
#pragma once

#include "programs/options.h"

namespace lapo {

int runClip(const Options& options);

}  // namespace lapo
