// Bindings between the page's Keys panel and the host of the game on the page.
#include "programs/page_keys.h"

#include <string>

#include "app/host_controls.h"
#include "overlays/help_overlay.h"
#include "web/page_bridge.h"

namespace lapo {

namespace {

WebHost* boundHost = nullptr;

// The answer stays valid until the next call; the page copies it out at once.
const char* answered(std::string text) {
  static std::string answer;
  answer = std::move(text);
  return answer.c_str();
}

}  // namespace

// Bindings the browser kept that are no longer good (another version's) are told, and the game
// plays on its own keys.
PageKeys::PageKeys(WebHost& host) {
  KeyBindings bindings = gameBindings();
  std::string why;
  if (!bindings.takeText(pageRememberedKeys(), why)) {
    pageKeysRefused(why);
    bindings = gameBindings();
  }
  host.setBindings(std::move(bindings));
  boundHost = &host;
}

PageKeys::~PageKeys() {
  boundHost = nullptr;
}

}  // namespace lapo

extern "C" {

// Takes the bindings of `lines` (KeyBindings::takeText's lines) for the game: "" when they are
// taken, or why they are refused, and then nothing changes. Before the game starts and after it
// ends they are only checked.
__attribute__((used)) const char* lapo_bind_keys(const char* lines) {
  lapo::KeyBindings bindings = lapo::gameBindings();
  std::string why;
  if (!bindings.takeText(lines, why)) return lapo::answered(why);
  if (lapo::boundHost != nullptr) lapo::boundHost->setBindings(std::move(bindings));
  return lapo::answered("");
}

// The lines F1 shows over the page's screen now, one a line, as they are drawn; "" before the
// game starts and after it ends.
__attribute__((used)) const char* lapo_help_text() {
  std::string text;
  if (lapo::boundHost != nullptr) {
    for (const lapo::HelpLine& line : lapo::boundHost->helpLinesShown()) {
      text += lapo::helpLineText(line) + "\n";
    }
  }
  return lapo::answered(text);
}

}  // extern "C"
