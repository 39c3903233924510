// The ghost files the board keeps, deflated: a race's polls are long runs of the same byte, so a
// ghost keeps in about a tenth of its size.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lapo {

std::string packGhost(std::string_view file);
// The file again, or nothing when `packed` is damaged or unpacks past the largest ghost file.
std::optional<std::string> unpackGhost(std::string_view packed);

}  // namespace lapo
