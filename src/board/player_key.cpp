// Keys, tags and digests from OpenSSL's random source and SHA-256.
#include "board/player_key.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <cstdint>
#include <stdexcept>

#include "hosts/json.h"

namespace lapo {

namespace {

constexpr std::size_t kKeyBytes = 32;
constexpr std::size_t kTagLength = 6;
constexpr std::string_view kTagLetters = "23456789ABCDEFGHJKMNPQRSTUVWXYZ";

template <std::size_t N>
std::array<unsigned char, N> randomBytes() {
  std::array<unsigned char, N> bytes{};
  if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
    throw std::runtime_error("no random bytes to be had for a player's key");
  }
  return bytes;
}

}  // namespace

std::string newPlayerKey() {
  const auto bytes = randomBytes<kKeyBytes>();
  return hexBytes(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string newPlayerTag() {
  const auto bytes = randomBytes<kTagLength>();
  std::string tag;
  // 31 letters from a byte: the small bias of 256 % 31 tells nothing of the key.
  for (const unsigned char byte : bytes) tag += kTagLetters[byte % kTagLetters.size()];
  return tag;
}

std::string sha256Hex(std::string_view bytes) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1) {
    throw std::runtime_error("SHA-256 is not to be had");
  }
  return hexBytes(std::string_view(reinterpret_cast<const char*>(digest.data()), length));
}

bool looksLikePlayerKey(std::string_view key) {
  if (key.size() != 2 * kKeyBytes) return false;
  for (const char c : key) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

}  // namespace lapo
