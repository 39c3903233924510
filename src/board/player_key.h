// A player of the board is a secret key: made by the board at the first send, shown once, kept
// only as its hash. The tag beside a name is drawn apart from the key, so it tells nothing of it.
#pragma once

#include <string>
#include <string_view>

namespace lapo {

// A new secret key: 32 random bytes as 64 hex digits.
std::string newPlayerKey();
// A new tag: 6 random letters and digits (no 0, O, 1, I or L, which read alike).
std::string newPlayerTag();
// The SHA-256 digest of `bytes` as 64 lower-case hex digits.
std::string sha256Hex(std::string_view bytes);
// True when `key` has the shape of a key the board makes.
bool looksLikePlayerKey(std::string_view key);

}  // namespace lapo
