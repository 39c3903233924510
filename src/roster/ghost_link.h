// A ghost in a link: the page puts a ghost file into the address's fragment ("#ghost=..."),
// which the browser never sends to a server, so that a player can share a race as a link.
//
// The text after "#ghost=" is the ghost file's bytes, each run of zero bytes (the polls that
// found no key, most of any race) packed as a zero byte and the run's length (1-255), written
// in base64url without padding (RFC 4648, section 5).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lapo {

inline constexpr std::string_view kGhostLinkMark = "#ghost=";

// `bytes` in base64url without padding (RFC 4648, section 5), as a link carries them.
std::string base64url(std::string_view bytes);
// "#ghost=..." for the bytes of a ghost file.
std::string ghostLinkFragment(std::string_view ghostBytes);
// The ghost file's bytes in a fragment made by ghostLinkFragment, or nothing with `why` saying
// what is wrong with it. Only the bytes: whether they are a ghost is decodeGhost's to say.
std::optional<std::string> ghostBytesOfLink(std::string_view fragment, std::string& why);
// What is wrong with a link whose bytes are no ghost (decodeGhost's `ghostWhy`): a character of
// it was changed or lost, so what the ghost file would call cut short is a damaged link.
std::string linkGhostRefusal(std::string_view ghostWhy);

}  // namespace lapo
