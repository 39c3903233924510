// The pause and the help of the window host: while either is up no display frame is served
// and no key reaches the game, and the host shows its notice over the picture, never in the
// machine.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

#include "headless/recording_host.h"
#include "machine/compose.h"
#include "overlays/help_overlay.h"
#include "overlays/pause_overlay.h"
#include "sdl/sdl_host_fixture.h"

namespace lapo {
namespace {

using Events = std::function<void()>;

struct PauseCase {
  const char* name;
  Events stop;   // what stops the game
  Events stand;  // what comes while it stands, and must reach nothing
  Events go;     // what lets it go on
};

void pressAndType() {
  SdlHostTest::press(SDLK_b, SDL_SCANCODE_B);
  SdlHostTest::type("c");
}

std::vector<PauseCase> pauseCases() {
  return {
      {"the Pause key", [] { SdlHostTest::press(SDLK_PAUSE, SDL_SCANCODE_PAUSE); }, pressAndType,
       [] { SdlHostTest::press(SDLK_PAUSE, SDL_SCANCODE_PAUSE); }},
      {"the focus", [] { SdlHostTest::windowEvent(SDL_WINDOWEVENT_FOCUS_LOST); }, pressAndType,
       [] { SdlHostTest::windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED); }},
      // Any key ends the help, and it types nothing.
      {"the help", [] { SdlHostTest::press(SDLK_F1, SDL_SCANCODE_F1); },
       [] { SdlHostTest::type("c"); }, [] { SdlHostTest::press(SDLK_x, SDL_SCANCODE_X); }},
  };
}

class PauseTest : public SdlHostTest {
 protected:
  // What the screen shows without the host's notices.
  std::vector<std::uint32_t> plainPicture() const {
    std::vector<std::uint32_t> rgb(kComposedPixels);
    composeScreen(machine.plane, machine.palette, machine.text,
                  Picture(rgb.data(), kComposedPixels));
    return rgb;
  }
  std::vector<std::uint32_t> shown() const {
    const auto picture = host->shownPicture();
    return {picture.begin(), picture.end()};
  }
  void drawSomething() {
    machine.plane.setPixel(320, 200, 7);
    machine.text.locate(13, 30);
    machine.text.print("behind the notice");
    ++machine.changes;
  }
};

TEST_F(PauseTest, KeysAndGamepadsReachNothingWhileTheGameStandsAndGoOnAfter) {
  for (const PauseCase& c : pauseCases()) {
    press(SDLK_a, SDL_SCANCODE_A);  // before the pause: kept
    c.stop();
    c.stand();
    c.go();
    press(SDLK_d, SDL_SCANCODE_D);  // after it: the game's again
    frame();
    std::string taken;
    while (const auto key = poll()) taken += *key;
    EXPECT_EQ(taken, "ad") << c.name;
  }
}

// The frame is held for as long as the game stands: a quit asked meanwhile comes out of that
// same frame, with the notice on the screen.
TEST_F(PauseTest, TheFrameIsHeldWithTheNoticeOverThePictureUntilTheGameGoesOn) {
  using Draw = ComposedRows (*)(Picture);
  const struct {
    const char* name;
    Events stop;
    Draw notice;
  } cases[] = {
      {"pause", [] { press(SDLK_PAUSE, SDL_SCANCODE_PAUSE); }, drawPauseOverlay},
      {"focus", [] { windowEvent(SDL_WINDOWEVENT_FOCUS_LOST); }, drawPauseOverlay},
      {"help", [] { press(SDLK_F1, SDL_SCANCODE_F1); },
       [](Picture rgb) { return drawHelpOverlay(rgb, helpLines(KeyBindings{}, false)); }},
  };
  for (const auto& c : cases) {
    host.reset();  // one SDL at a time
    host = std::make_unique<SdlHost>(WindowSettings{1, false, false});
    drawSomething();
    frame();
    ASSERT_EQ(shown(), plainPicture()) << c.name;
    c.stop();
    quit();
    EXPECT_THROW(frame(), QuitRequest) << c.name;
    std::vector<std::uint32_t> expected = plainPicture();
    c.notice(Picture(expected.data(), kComposedPixels));
    EXPECT_EQ(shown(), expected) << c.name << ": the notice is not over the picture";
    EXPECT_NE(expected, plainPicture()) << c.name;
    // The machine holds none of it: the text layer keeps what the game printed under it.
    for (int column = 30; column < 47; ++column) {
      EXPECT_EQ(machine.text.cell(13, column).byte, "behind the notice"[column - 30]) << c.name;
    }
  }
}

TEST_F(PauseTest, ThePictureComesBackWithoutTheNoticeWhenTheGameGoesOn) {
  drawSomething();
  for (const PauseCase& c : pauseCases()) {
    c.stop();
    c.go();
    frame();
    EXPECT_EQ(shown(), plainPicture()) << c.name;
  }
}

TEST_F(PauseTest, FullScreenAndTheCloseButtonStillWorkWhilePaused) {
  press(SDLK_PAUSE, SDL_SCANCODE_PAUSE);
  press(SDLK_F11, SDL_SCANCODE_F11);
  windowEvent(SDL_WINDOWEVENT_CLOSE);
  EXPECT_THROW(frame(), QuitRequest);
  EXPECT_TRUE(host->windowNow().fullscreen);
}

TEST_F(PauseTest, TheNameEntryStandsStillTooAndTakesTheLineAfterwards) {
  press(SDLK_RETURN, SDL_SCANCODE_RETURN);
  EXPECT_EQ(lineKey(), "\r");  // text input on from here
  press(SDLK_PAUSE, SDL_SCANCODE_PAUSE);
  type("x");
  press(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE);
  press(SDLK_PAUSE, SDL_SCANCODE_PAUSE);
  type("y");
  EXPECT_EQ(lineKey(), "y");
}

// A replay stands still the same way: its frames are the window's.
TEST_F(PauseTest, AReplayPausesAsThePlayDoes) {
  ReplayHost replay(parseScript("idle:5\nkey:q\n"), *host);
  drawSomething();
  press(SDLK_PAUSE, SDL_SCANCODE_PAUSE);
  quit();
  machine.clock.advance(kNanosPerSecond);
  ASSERT_TRUE(machine.clock.takeDueFrame());
  EXPECT_THROW(replay.displayFrame(machine), QuitRequest);
  std::vector<std::uint32_t> expected = plainPicture();
  drawPauseOverlay(Picture(expected.data(), kComposedPixels));
  EXPECT_EQ(shown(), expected);
}

// A recording holds the game's polls only: the pause serves none, and the key pressed during
// it is nobody's, so the script replays to the same end.
TEST_F(PauseTest, ARecordingRecordsNothingWhilePaused) {
  const auto path = std::filesystem::temp_directory_path() /
                    ("lapo-pause-" +
                     std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".script");
  {
    RecordingHost recorder(*host, path.string());
    for (int i = 0; i < 3; ++i) {
      frame();
      EXPECT_EQ(recorder.nextKey(InputMode::kPoll, machine), std::nullopt);
    }
    press(SDLK_PAUSE, SDL_SCANCODE_PAUSE);
    press(SDLK_a, SDL_SCANCODE_A);
    press(SDLK_PAUSE, SDL_SCANCODE_PAUSE);
    press(SDLK_b, SDL_SCANCODE_B);
    machine.clock.advance(kNanosPerSecond / kDisplayFramesPerSecond + 1);
    while (machine.clock.takeDueFrame()) recorder.displayFrame(machine);
    EXPECT_EQ(recorder.nextKey(InputMode::kPoll, machine), "b");
    recorder.finish(machine);
  }
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  in.close();  // Windows removes no file that is open
  std::filesystem::remove(path);
  std::string items;
  for (const ScriptUnit& unit : parseScript(text.str())) {
    items += unit.kind == ScriptUnit::Kind::kIdle ? "idle:" + std::to_string(unit.count) + " "
                                                  : "key:" + unit.text + " ";
  }
  EXPECT_EQ(items, "idle:3 key:b ");
}

// A key typed while a name is entered brings a press and then its text; the text of the key
// that closes the help must not land in the name.
TEST_F(PauseTest, TheKeyThatClosesTheHelpTypesNothingInTheName) {
  press(SDLK_RETURN, SDL_SCANCODE_RETURN);
  EXPECT_EQ(lineKey(), "\r");
  const struct {
    const char* name;
    SDL_Keycode closer;
    SDL_Scancode scancode;
    const char* text;  // what the closing key types, if anything
  } cases[] = {
      {"a letter", SDLK_x, SDL_SCANCODE_X, "x"},
      {"Escape", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, nullptr},
  };
  for (const auto& c : cases) {
    press(SDLK_F1, SDL_SCANCODE_F1);
    press(c.closer, c.scancode);
    if (c.text != nullptr) type(c.text);
    press(SDLK_y, SDL_SCANCODE_Y);
    type("y");
    EXPECT_EQ(lineKey(), "y") << c.name;
  }
}

}  // namespace
}  // namespace lapo
