// What the input method is still working on, shown over the picture at the text cursor,
// underlined, as the name is typed; it never enters the text layer.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "machine/compose.h"
#include "machine/text_layer.h"

namespace lapo {

void drawComposition(std::span<std::uint32_t, kComposedPixels> rgb, const TextLayer& text,
                     std::string_view utf8);

}  // namespace lapo
