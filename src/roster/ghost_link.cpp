// Packing a ghost into a link's fragment, and unpacking it.
#include "roster/ghost_link.h"

#include <array>
#include <cstdint>

#include "roster/ghost_file.h"

namespace lapo {

namespace {

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
constexpr std::size_t kLongestRun = 255;
// A link is refused before it could unpack to more than the largest ghost file.
constexpr std::size_t kLongestBytes = kMaxGhostFileBytes;
constexpr int kNotInAlphabet = -1;

std::array<int, 256> alphabetValues() {
  std::array<int, 256> values{};
  values.fill(kNotInAlphabet);
  for (std::size_t i = 0; i < kAlphabet.size(); ++i) {
    values[static_cast<std::uint8_t>(kAlphabet[i])] = static_cast<int>(i);
  }
  return values;
}

std::string packZeros(std::string_view bytes) {
  std::string packed;
  for (std::size_t i = 0; i < bytes.size();) {
    if (bytes[i] != '\0') {
      packed += bytes[i++];
      continue;
    }
    std::size_t run = 0;
    while (i < bytes.size() && bytes[i] == '\0' && run < kLongestRun) ++i, ++run;
    packed += '\0';
    packed += static_cast<char>(run);
  }
  return packed;
}

std::optional<std::string> unpackZeros(std::string_view packed, std::string& why) {
  std::string bytes;
  for (std::size_t i = 0; i < packed.size(); ++i) {
    if (packed[i] != '\0') {
      bytes += packed[i];
    } else if (i + 1 == packed.size() || packed[i + 1] == '\0') {
      why = "a run of no keys without its length";
      return std::nullopt;
    } else {
      bytes.append(static_cast<std::uint8_t>(packed[++i]), '\0');
    }
    if (bytes.size() > kLongestBytes) {
      why = "too long for a ghost";
      return std::nullopt;
    }
  }
  return bytes;
}

// Strict: only the alphabet, no padding, and no stray bits in the last character.
std::optional<std::string> fromBase64url(std::string_view text, std::string& why) {
  static const std::array<int, 256> values = alphabetValues();
  std::string bytes;
  std::uint32_t bits = 0;
  int count = 0;
  for (const char c : text) {
    const int value = values[static_cast<std::uint8_t>(c)];
    if (value == kNotInAlphabet) {
      why = "a character no link holds";
      return std::nullopt;
    }
    bits = ((bits << 6) | static_cast<std::uint32_t>(value)) & 0xFFFFFFu;
    count += 6;
    if (count >= 8) {
      count -= 8;
      bytes += static_cast<char>((bits >> count) & 0xFFu);
    }
  }
  if (count >= 6) {
    why = "cut short";
    return std::nullopt;
  }
  // Bits beyond the last byte: no link ends so, the last character was changed.
  if ((bits & ((1u << count) - 1)) != 0) {
    why = "damaged (its last character ends no link)";
    return std::nullopt;
  }
  return bytes;
}

}  // namespace

std::string base64url(std::string_view bytes) {
  std::string text;
  std::uint32_t bits = 0;
  int count = 0;
  for (const char byte : bytes) {
    bits = (bits << 8) | static_cast<std::uint8_t>(byte);
    count += 8;
    while (count >= 6) {
      count -= 6;
      text += kAlphabet[(bits >> count) & 0x3Fu];
    }
  }
  if (count > 0) text += kAlphabet[(bits << (6 - count)) & 0x3Fu];
  return text;
}

std::string ghostLinkFragment(std::string_view ghostBytes) {
  return std::string(kGhostLinkMark) + base64url(packZeros(ghostBytes));
}

std::string linkGhostRefusal(std::string_view ghostWhy) {
  if (ghostWhy.starts_with("damaged")) return std::string(ghostWhy);
  return "damaged: the ghost it carries does not check (" + std::string(ghostWhy) + ")";
}

std::optional<std::string> ghostBytesOfLink(std::string_view fragment, std::string& why) {
  if (fragment.substr(0, kGhostLinkMark.size()) != kGhostLinkMark) {
    why = "not a ghost's link";
    return std::nullopt;
  }
  const std::string_view text = fragment.substr(kGhostLinkMark.size());
  // Four characters carry three bytes, and packing at worst doubles a file (lone zero bytes).
  if (text.size() > (2 * kLongestBytes + 2) / 3 * 4) {
    why = "too long for a ghost";
    return std::nullopt;
  }
  const std::optional<std::string> packed = fromBase64url(text, why);
  if (!packed) return std::nullopt;
  return unpackZeros(*packed, why);
}

}  // namespace lapo
