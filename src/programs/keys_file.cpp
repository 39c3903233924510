// Reading a bindings file.
#include "programs/keys_file.h"

#include <fstream>

#include "app/host_controls.h"
#include "machine/utf8_path.h"

namespace lapo {

namespace {

// Far beyond a binding for every control.
constexpr std::size_t kLongestFile = 4096;

}  // namespace

std::optional<KeyBindings> loadKeysFile(const std::filesystem::path& path, std::string& why) {
  std::ifstream in(path, std::ios::binary);
  std::string text(kLongestFile + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(in.gcount()));
  const std::string where = "the keys file \"" + utf8Text(path) + "\" ";
  if (!in.is_open() || in.bad() || (!in.eof() && in.fail())) {
    why = where + "cannot be read";
    return std::nullopt;
  }
  if (text.size() > kLongestFile) {
    why = where + "is too long";
    return std::nullopt;
  }
  KeyBindings bindings = gameBindings();
  std::string refused;
  if (!bindings.takeText(text, refused)) {
    why = where + "is refused: " + refused;
    return std::nullopt;
  }
  return bindings;
}

}  // namespace lapo
