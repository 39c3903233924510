// What the page's "Ghosts" panel asks of the game: a ghost file checked, as JSON, the link
// that carries it, and the clip of its race. The page calls these by name between frames
// (Module._lapo_ghost_json ...).
#include <string>

#include "app/ghost_check.h"
#include "app/race_clip.h"
#include "headless/gif_clip.h"
#include "roster/ghost_link.h"
#include "roster/ghost_store.h"

namespace {

// The answer stays valid until the next call; the page copies it out at once.
const char* answered(std::string text) {
  static std::string answer;
  answer = std::move(text);
  return answer.c_str();
}

}  // namespace

extern "C" {

// The check of the ghost file at `path`, as `lapo --check-ghost --json` gives it for one file.
__attribute__((used)) const char* lapo_ghost_json(const char* path) {
  return answered(lapo::checkJson(path, lapo::checkGhostFile(path)));
}

// The clip of the race of the ghost file at `path`, written whole to `gif` (in the program's
// files, for the page to hand over): "" when written, else why not.
__attribute__((used)) const char* lapo_ghost_clip(const char* path, const char* gif) {
  try {
    lapo::writeWholeFile(gif, lapo::ghostClip(path, {}, {}, lapo::ClipSettings{}));
    return answered({});
  } catch (const std::exception& refused) {
    return answered(refused.what());
  }
}

// "#ghost=..." for the ghost file at `path`, or "" when it cannot be read.
__attribute__((used)) const char* lapo_ghost_link(const char* path) {
  std::string why;
  const auto bytes = lapo::readGhostBytes(path, why);
  return answered(bytes ? lapo::ghostLinkFragment(*bytes) : std::string());
}

}  // extern "C"
