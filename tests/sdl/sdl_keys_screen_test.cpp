// The Keys screen of the window host (F3): the game stands while it shows, with the screen over
// the picture and never in the machine; a key pressed for a control binds it, one that clashes
// is refused, and no key pressed on it reaches the game; after it the bound key gives the
// game's key, the freed one nothing.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/host_controls.h"
#include "machine/compose.h"
#include "overlays/keys_screen.h"
#include "sdl/sdl_host_fixture.h"

namespace lapo {
namespace {

class KeysScreenTest : public SdlHostTest {
 protected:
  KeysScreenTest() {
    host->setBindings(gameBindings());
    host->offerKeysScreen();
  }
  static void key(SDL_Keycode code, SDL_Scancode scancode) { press(code, scancode); }
  std::string taken() {
    std::string all;
    while (const auto got = poll()) all += *got;
    return all;
  }
  std::vector<std::uint32_t> plainPicture() const {
    std::vector<std::uint32_t> rgb(kComposedPixels);
    composeScreen(machine.plane, machine.palette, machine.text,
                  Picture(rgb.data(), kComposedPixels));
    return rgb;
  }
};

TEST_F(KeysScreenTest, BindsAKeyAndRefusesOneThatClashes) {
  key(SDLK_F3, SDL_SCANCODE_F3);
  key(SDLK_RETURN, SDL_SCANCODE_RETURN);  // steer left, the first control, waits for its key
  key(SDLK_j, SDL_SCANCODE_J);
  key(SDLK_DOWN, SDL_SCANCODE_DOWN);  // steer right
  key(SDLK_RETURN, SDL_SCANCODE_RETURN);
  key(SDLK_s, SDL_SCANCODE_S);  // gear 1's: refused
  key(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
  frame();
  EXPECT_EQ(taken(), "") << "no key of the Keys screen reaches the game";
  EXPECT_EQ(host->bindings().text(), "key.steer-left=j\n");
  key(SDLK_j, SDL_SCANCODE_J);
  key(SDLK_1, SDL_SCANCODE_1);  // still the digit of the menus
  key(SDLK_s, SDL_SCANCODE_S);
  frame();
  EXPECT_EQ(taken(), "11s");
}

// The frame is held while the screen shows, the screen over the picture: a quit asked meanwhile
// comes out of that same frame.
TEST_F(KeysScreenTest, TheGameStandsWithTheScreenOverThePicture) {
  machine.text.locate(13, 30);
  machine.text.print("behind the keys");
  ++machine.changes;
  frame();
  ASSERT_EQ(std::vector<std::uint32_t>(host->shownPicture().begin(), host->shownPicture().end()),
            plainPicture());
  key(SDLK_F3, SDL_SCANCODE_F3);
  quit();
  EXPECT_THROW(frame(), QuitRequest);
  KeyBindings same = gameBindings();
  KeysScreen expected(same);
  expected.show();
  std::vector<std::uint32_t> picture = plainPicture();
  expected.draw(Picture(picture.data(), kComposedPixels));
  EXPECT_EQ(std::vector<std::uint32_t>(host->shownPicture().begin(), host->shownPicture().end()),
            picture);
  EXPECT_NE(picture, plainPicture());
  for (int column = 30; column < 45; ++column) {
    EXPECT_EQ(machine.text.cell(13, column).byte, "behind the keys"[column - 30]);
  }
}

TEST_F(KeysScreenTest, OnlyWhereTheHostOffersIt) {
  host.reset();
  host = std::make_unique<SdlHost>(WindowSettings{1, false, false});
  host->setBindings(gameBindings());
  key(SDLK_F3, SDL_SCANCODE_F3);
  key(SDLK_q, SDL_SCANCODE_Q);
  frame();
  EXPECT_EQ(taken(), "q");
}

}  // namespace
}  // namespace lapo
