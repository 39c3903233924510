// The window's key presses against the table of key cases that the page's are checked against
// too (tests/data/keys/key_cases.tsv): each names the same key, and each key types what the
// game reads.
#include "sdl/sdl_keys.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "hosts/key_table.h"

namespace lapo {
namespace {

struct KeyCase {
  std::vector<std::string> fields;
  std::string line;
};

// "\xNN" as the byte NN; "-" as nothing.
std::optional<std::string> field(const std::string& text) {
  if (text == "-") return std::nullopt;
  std::string bytes;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text.compare(at, 2, "\\x") == 0 && at + 4 <= text.size()) {
      bytes += static_cast<char>(std::stoi(text.substr(at + 2, 2), nullptr, 16));
      at += 3;
    } else {
      bytes += text[at];
    }
  }
  return bytes;
}

std::vector<KeyCase> keyCases() {
  std::ifstream in(std::string(LAPO_TEST_DATA) + "/keys/key_cases.tsv");
  std::vector<KeyCase> cases;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    KeyCase keyCase{{}, line};
    std::istringstream columns(line);
    for (std::string column; std::getline(columns, column, '\t');) keyCase.fields.push_back(column);
    cases.push_back(keyCase);
  }
  return cases;
}

Uint16 sdlModifiers(const std::string& held) {
  struct Held {
    const char* name;
    Uint16 mod;
  };
  constexpr Held kHeld[] = {
      {"shift", KMOD_LSHIFT}, {"lshift", KMOD_LSHIFT}, {"rshift", KMOD_RSHIFT},
      {"lctrl", KMOD_LCTRL},  {"lalt", KMOD_LALT},     {"ralt", KMOD_RALT},
      {"lgui", KMOD_LGUI},    {"caps", KMOD_CAPS},     {"num", KMOD_NUM}};
  Uint16 mod = KMOD_NONE;
  std::istringstream names(held);
  for (std::string name; std::getline(names, name, ',');) {
    for (const Held& each : kHeld) {
      if (name == each.name) mod = static_cast<Uint16>(mod | each.mod);
    }
  }
  return mod;
}

const char* nameText(KeyName name) {
  for (const auto& [text, each] : kKeyNames) {
    if (each == name) return text;
  }
  return "?";
}

std::optional<std::string> typed(std::optional<char> character) {
  if (!character) return std::nullopt;
  return std::string(1, *character);
}

const char* hostKey(const KeyPress& key) {
  if (isHelpKey(key)) return "help";
  if (isPauseKey(key)) return "pause";
  if (isFullscreenToggle(key)) return "fullscreen";
  if (isOverlayToggle(key)) return "overlays";
  if (isKeysScreenKey(key)) return "keys";
  return "-";
}

TEST(WindowKeys, NameEveryKeyOfTheTableAndTypeWhatTheGameReads) {
  const std::vector<KeyCase> cases = keyCases();
  ASSERT_GT(cases.size(), 40U);
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.line);
    ASSERT_EQ(c.fields.size(), 10U);
    const auto& f = c.fields;
    if (f[0] == "-") continue;  // a key the page has and the window has not
    const SDL_Keycode key = SDL_GetKeyFromName(f[0].c_str());
    const SDL_Scancode scancode = SDL_GetScancodeFromName(f[1].c_str());
    ASSERT_NE(key, SDLK_UNKNOWN);
    ASSERT_NE(scancode, SDL_SCANCODE_UNKNOWN);
    const KeyPress press = keyPress(key, scancode, sdlModifiers(f[4]));
    EXPECT_STREQ(nameText(press.name), f[5].c_str());
    EXPECT_EQ(press.name == KeyName::kCharacter
                  ? std::optional<std::string>(std::string(1, press.character))
                  : std::nullopt,
              field(f[6]));
    EXPECT_EQ(typed(typedCharacter(press)), field(f[7]));
    EXPECT_EQ(typed(controlCharacter(press)), field(f[8]));
    EXPECT_STREQ(hostKey(press), f[9].c_str());
  }
}

}  // namespace
}  // namespace lapo
