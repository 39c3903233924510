// The F1 help: every line inside its box, every column clear of the next, the box on the screen,
// and what it names of the keys and the gamepad's buttons what the keys and the real gamepad map
// give, with the game's own bindings and with the player's.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/host_controls.h"
#include "overlays/help_overlay.h"
#include "sdl/sdl_gamepad.h"

namespace lapo {
namespace {

constexpr std::uint32_t kBehind = 0x00204060;
constexpr std::uint32_t kEdge = 0x00A0A0C0;

// Bindings a player might choose: other keys, and the shoulders for the steering and a gear.
KeyBindings playersBindings() {
  KeyBindings bindings = gameBindings();
  std::string why;
  EXPECT_TRUE(
      bindings.takeText("key.steer-left=j\nkey.steer-right=l\nkey.gear-2=k\n"
                        "button.steer-left=LeftShoulder\n"
                        "button.steer-right=RightShoulder\nbutton.gear-2=Y\n"
                        "button.gear-4=B\n",
                        why))
      << why;
  return bindings;
}

const HelpLine* lineLabelled(const std::vector<HelpLine>& lines, const std::string& label) {
  const auto found = std::find_if(lines.begin(), lines.end(),
                                  [&](const HelpLine& line) { return line.label == label; });
  return found == lines.end() ? nullptr : &*found;
}

// What each of the gamepad's buttons gives, one press each through the window's own gamepad
// code: the key, by the name the help shows the button by. The d-pad's up and down open the
// chooser, which is no key.
std::map<char, std::vector<std::string>> realGamepadMap(const KeyBindings& bindings) {
  std::map<char, std::vector<std::string>> map;
  for (int sdl = 0; sdl < SDL_CONTROLLER_BUTTON_MAX; ++sdl) {
    const auto button = padButtonOf(static_cast<Uint8>(sdl));
    if (!button || *button == PadButton::kDpadUp || *button == PadButton::kDpadDown) continue;
    SdlGamepads pads(bindings);
    KeyBuffer keys;
    SDL_Event event{};
    event.type = SDL_CONTROLLERBUTTONDOWN;
    event.cbutton.button = static_cast<Uint8>(sdl);
    pads.handle(event, 0, keys, true);
    while (const auto key = keys.pop()) map[(*key)[0]].emplace_back(padButtonShown(*button));
  }
  return map;
}

class HelpOverlay : public ::testing::TestWithParam<bool> {
 protected:
  KeyBindings bindings = GetParam() ? playersBindings() : gameBindings();
  std::vector<HelpLine> lines = helpLines(bindings, true);
};

TEST_P(HelpOverlay, EveryColumnEndsABlankBeforeTheNext) {
  for (const HelpLine& line : lines) {
    EXPECT_LT(line.label.size(), kHelpKeyColumn) << line.label;
    if (!line.button.empty()) {
      EXPECT_LT(kHelpKeyColumn + line.key.size(), kHelpButtonColumn) << line.key;
    }
  }
}

// A line of one control names every button the gamepad gives its key with; a shared line names
// buttons only among those, and at least one for each of its controls that has a button.
TEST_P(HelpOverlay, NamesTheButtonsTheRealGamepadMapGives) {
  const auto map = realGamepadMap(bindings);
  for (std::size_t at = 0; at < bindings.controls().rows.size(); ++at) {
    const HandedControl& control = bindings.row(at);
    // The menus' digits come from the chooser, whatever button gives a digit of theirs.
    if (control.help.empty() || control.keys.empty() || control.button.empty()) continue;
    SCOPED_TRACE(control.help);
    const HelpLine* line = lineLabelled(lines, control.help);
    ASSERT_NE(line, nullptr);
    const auto given = map.find(control.keys[0]);
    const std::vector<std::string> buttons =
        given == map.end() ? std::vector<std::string>{} : given->second;
    const bool alone =
        std::count_if(bindings.controls().rows.begin(), bindings.controls().rows.end(),
                      [&](const HandedControl& row) { return row.help == control.help; }) == 1;
    if (alone) {
      std::string all;
      for (const std::string& button : buttons) all += (all.empty() ? "" : " or ") + button;
      EXPECT_EQ(line->button, all);
      continue;
    }
    if (buttons.empty()) continue;
    // The steering's words stand beside its keys ("d-pad" for "d-pad left").
    const bool named = std::any_of(buttons.begin(), buttons.end(), [&](std::string button) {
      const std::string word = " " + control.helpWord;
      if (!control.helpWord.empty() && button.ends_with(word))
        button.resize(button.size() - word.size());
      return line->button.find(button) != std::string::npos;
    });
    EXPECT_TRUE(named) << line->button << " names no button of " << control.label;
  }
}

// The keys a line shows are the keys the player presses for its controls.
TEST_P(HelpOverlay, NamesTheKeysAsBound) {
  const HelpLine* steer = lineLabelled(lines, "steer");
  const HelpLine* gears = lineLabelled(lines, "gears 1 to 4");
  const HelpLine* menus = lineLabelled(lines, "choose in menus");
  ASSERT_TRUE(steer && gears && menus);
  EXPECT_EQ(steer->key, GetParam() ? "j left, l right" : "1 left, 3 right");
  EXPECT_EQ(gears->key, GetParam() ? "s  k  f  g" : "s  d  f  g");
  EXPECT_EQ(menus->key, "0 to 9");
  EXPECT_EQ(menus->button, "d-pad up or down opens the chooser:");
  EXPECT_EQ(steer->button, GetParam() ? "LB, RB or left stick" : "d-pad or left stick");
}

INSTANTIATE_TEST_SUITE_P(Bindings, HelpOverlay, ::testing::Bool(),
                         [](const auto& param) { return param.param ? "Players" : "GamesOwn"; });

TEST(HelpOverlayLines, NamesTheGamepadsStartAsTheManualDoes) {
  const std::vector<HelpLine> lines = helpLines(gameBindings(), false);
  const HelpLine* start = lineLabelled(lines, "start the race");
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->button, "A or Start");
  EXPECT_EQ(lineLabelled(lines, "change the keys"), nullptr) << "F3 only where it is offered";
  EXPECT_NE(lineLabelled(helpLines(gameBindings(), true), "change the keys"), nullptr);
}

// The page lists its own keys under the game's: no full screen of the window, no options of
// its command line, its Keys panel for F3.
TEST(HelpOverlayLines, ThePageListsWhatThePageHas) {
  const std::vector<HelpLine> page = helpLines(gameBindings(), HelpHost::kPage);
  const std::vector<HelpLine> window = helpLines(gameBindings(), HelpHost::kWindowWithKeys);
  std::string text;
  for (const HelpLine& line : page) text += helpLineText(line) + "\n";
  for (const char* windowOnly : {"F11", "--ghost", "--rival", "F3", "window"}) {
    EXPECT_EQ(text.find(windowOnly), std::string::npos) << windowOnly << " in\n" << text;
  }
  ASSERT_NE(lineLabelled(page, "change the keys"), nullptr);
  EXPECT_EQ(lineLabelled(page, "change the keys")->key, "the Keys panel");
  // The game's own lines are the window's, as the page's gamepad gives the window's buttons.
  EXPECT_EQ(lineLabelled(page, "start the race")->button,
            lineLabelled(window, "start the race")->button);
}

// The help is drawn on the 640 x 400 picture, which every scale and the 4:3 look only stretch:
// what lies inside its box there lies inside it at any size.
TEST(HelpOverlayDrawing, DrawsItsTextInsideItsBoxAndItsBoxOnTheScreen) {
  std::vector<std::uint32_t> pixels(kComposedPixels, kBehind);
  const Picture rgb(pixels.data(), kComposedPixels);
  const std::vector<HelpLine> lines = helpLines(gameBindings(), true);
  drawHelpOverlay(rgb, lines);
  int left = kScreenWidth, right = -1, top = kScreenHeight, bottom = -1;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      if (pixels[static_cast<std::size_t>(y * kScreenWidth + x)] != kEdge) continue;
      left = std::min(left, x), right = std::max(right, x);
      top = std::min(top, y), bottom = std::max(bottom, y);
    }
  }
  ASSERT_LE(left, right);
  EXPECT_GT(left, 0);
  EXPECT_LT(right, kScreenWidth - 1);
  EXPECT_LT(bottom, kScreenHeight - 1);
  int ink = 0;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const std::uint32_t shown = pixels[static_cast<std::size_t>(y * kScreenWidth + x)];
      const bool inside = x > left + 1 && x < right - 1 && y > top + 1 && y < bottom - 1;
      if (!inside && shown != kEdge) {
        EXPECT_EQ(shown, kBehind) << x << "," << y;
      }
      if (shown == kNoticeInk) {
        ++ink;
        // the half cell between the text and the edge stays clear
        EXPECT_GE(x, left + kCellWidth / 2) << x << "," << y;
        EXPECT_LT(x, right + 1 - kCellWidth / 2) << x << "," << y;
      }
    }
  }
  EXPECT_GT(ink, 0);
}

}  // namespace
}  // namespace lapo
