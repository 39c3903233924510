// zlib's deflate, with the file's length in front so that it unpacks in one call.
#include "board/ghost_pack.h"

#include <zlib.h>

#include <cstdint>
#include <stdexcept>

#include "roster/ghost_file.h"

namespace lapo {

namespace {

constexpr std::size_t kLengthBytes = 4;

}  // namespace

std::string packGhost(std::string_view file) {
  uLongf packedSize = compressBound(static_cast<uLong>(file.size()));
  std::string packed(kLengthBytes + packedSize, '\0');
  for (std::size_t i = 0; i < kLengthBytes; ++i) {
    packed[i] = static_cast<char>((file.size() >> (8 * i)) & 0xFF);
  }
  if (compress2(reinterpret_cast<Bytef*>(packed.data() + kLengthBytes), &packedSize,
                reinterpret_cast<const Bytef*>(file.data()), static_cast<uLong>(file.size()),
                Z_BEST_COMPRESSION) != Z_OK) {
    throw std::runtime_error("a ghost cannot be deflated");
  }
  packed.resize(kLengthBytes + packedSize);
  return packed;
}

std::optional<std::string> unpackGhost(std::string_view packed) {
  if (packed.size() < kLengthBytes) return std::nullopt;
  std::size_t length = 0;
  for (std::size_t i = 0; i < kLengthBytes; ++i) {
    length |= std::size_t{static_cast<std::uint8_t>(packed[i])} << (8 * i);
  }
  if (length > kMaxGhostFileBytes) return std::nullopt;
  std::string file(length, '\0');
  uLongf fileSize = static_cast<uLongf>(length);
  if (uncompress(reinterpret_cast<Bytef*>(file.data()), &fileSize,
                 reinterpret_cast<const Bytef*>(packed.data() + kLengthBytes),
                 static_cast<uLong>(packed.size() - kLengthBytes)) != Z_OK ||
      fileSize != length) {
    return std::nullopt;
  }
  return file;
}

}  // namespace lapo
