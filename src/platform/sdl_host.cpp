// The window host: events into the key buffer, presents when the screen changed, pacing.
#include "platform/sdl_host.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/charset.h"
#include "platform/compose.h"
#include "platform/font.h"
#include "platform/keyboard.h"
#include "platform/pacer.h"
#include "platform/sdl_audio.h"
#include "platform/sdl_handles.h"
#include "platform/sdl_keys.h"
#include "platform/sdl_video.h"

namespace lapo {

namespace {

std::atomic<bool> gQuitSignalled{false};
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void onQuitSignal(int /*signal*/) {
  gQuitSignalled.store(true);
}

// While the game waits for a typed line, the host looks at the quit flag this often.
constexpr int kLineWaitMillis = 50;

// The composition shown while the input method is still working on a text.
constexpr std::uint32_t kCompositionInk = 0x00FFFFFF;

void pushCharacters(KeyBuffer& keys, const std::string& sjis) {
  for (std::size_t pos = 0; pos < sjis.size();) {
    const auto length = static_cast<std::size_t>(charLength(sjis, pos));
    keys.push(sjis.substr(pos, length));
    pos += length;
  }
}

// Draws one glyph into the composed picture, with a line under it: the composition is shown
// over the picture, never written to the text layer.
void drawCompositionGlyph(std::span<std::uint32_t, kComposedPixels> rgb, const Glyph& glyph,
                          int left, int top) {
  for (int y = 0; y < kCellHeight; ++y) {
    for (int x = 0; x < glyph.width && left + x < kScreenWidth; ++x) {
      const bool ink = glyph.set(x, y) || y == kCellHeight - 1;
      if (ink) rgb[static_cast<std::size_t>((top + y) * kScreenWidth + left + x)] = kCompositionInk;
    }
  }
}

void drawComposition(std::span<std::uint32_t, kComposedPixels> rgb, const TextLayer& text,
                     const std::string& utf8) {
  const std::string sjis = toShiftJisDropping(utf8);
  int column = text.column();
  const int top = (text.row() - 1) * kCellHeight;
  for (std::size_t pos = 0; pos < sjis.size() && column <= kTextColumns;) {
    const int length = charLength(sjis, pos);
    const auto lead = static_cast<std::uint8_t>(sjis[pos]);
    const std::uint16_t code =
        length == 2
            ? static_cast<std::uint16_t>(lead << 8 | static_cast<std::uint8_t>(sjis[pos + 1]))
            : lead;
    if (const Glyph* glyph = findGlyph(code)) {
      drawCompositionGlyph(rgb, *glyph, (column - 1) * kCellWidth, top);
    }
    column += length;
    pos += static_cast<std::size_t>(length);
  }
}

}  // namespace

void installQuitSignals() {
  struct sigaction action {};
  action.sa_handler = onQuitSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

bool quitSignalled() {
  return gQuitSignalled.load();
}

struct SdlHost::Impl {
  explicit Impl(const WindowSettings& settings);

  void pumpEvents();
  void handle(const SDL_Event& event);
  void handleKey(const SDL_KeyboardEvent& key);
  void switchMode(InputMode wanted, const TextLayer& text);
  void placeInputMethod(const TextLayer& text);
  void presentIfChanged(const Machine& machine);
  void checkQuit() const {
    if (quitAsked || quitSignalled()) throw QuitRequest{};
  }

  SdlLibrary library;
  SdlSubsystem video{SDL_INIT_VIDEO};
  std::optional<SdlVideo> window;
  SdlBeeper beeper;
  KeyBuffer keys;
  Pacer pacer;
  InputMode mode = InputMode::kPoll;
  std::optional<SdlTextInput> textInput;
  std::string composition;  // UTF-8, as the input method gives it
  std::uint64_t shownChanges = 0;
  bool mustShow = true;
  bool quitAsked = false;
  std::vector<std::uint32_t> frame = std::vector<std::uint32_t>(kComposedPixels);
  PresentTotals totals;
};

namespace {

// SDL falls back on drivers that draw into memory when it finds no display; a player would
// see nothing, so only a run that asks for one by name (SDL_VIDEODRIVER, as tests do) gets it.
bool drawsNowhere(const char* driver) {
  for (const std::string_view invisible : {"offscreen", "dummy", "evdev"}) {
    if (driver != nullptr && driver == invisible) {
      const char* asked = std::getenv("SDL_VIDEODRIVER");
      return asked == nullptr || asked != invisible;
    }
  }
  return false;
}

}  // namespace

SdlHost::Impl::Impl(const WindowSettings& settings) {
  if (!video.started()) throw DisplayError(sdlFailure("cannot open a window"));
  if (drawsNowhere(SDL_GetCurrentVideoDriver())) {
    throw DisplayError("cannot open a window: no display was found");
  }
  try {
    window.emplace(settings);
  } catch (const FatalError& error) {
    throw DisplayError(error.what());
  }
  // SDL starts with text input on; the menus and the race read plain key presses.
  SDL_StopTextInput();
}

void SdlHost::Impl::pumpEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) handle(event);
}

void SdlHost::Impl::handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      quitAsked = true;
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) quitAsked = true;
      mustShow = true;  // exposed, resized, restored: draw the picture again
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      mustShow = true;
      break;
    case SDL_KEYDOWN:
      handleKey(event.key);
      break;
    case SDL_TEXTINPUT:
      if (mode == InputMode::kLine) {
        pushCharacters(keys, toShiftJisDropping(event.text.text));
        if (!composition.empty()) mustShow = true;
        composition.clear();
      }
      break;
    case SDL_TEXTEDITING:
      if (mode == InputMode::kLine) {
        composition = event.edit.text;
        mustShow = true;
      }
      break;
    default:
      break;
  }
}

// A held key repeats as further key presses, and each one is a key for the game.
void SdlHost::Impl::handleKey(const SDL_KeyboardEvent& key) {
  const SDL_Keysym& sym = key.keysym;
  if (isFullscreenToggle(sym.sym, sym.mod)) {
    if (key.repeat == 0) window->toggleFullscreen();
    mustShow = true;
    return;
  }
  const auto typed = mode == InputMode::kPoll ? typedCharacter(sym.sym, sym.scancode, sym.mod)
                                              : controlCharacter(sym.sym, sym.scancode, sym.mod);
  if (typed) keys.push(std::string(1, *typed));
}

// In the menus and the race no input method may hold keys back, so text input is off; the
// name entry turns it on to take whatever characters the system's input method produces.
void SdlHost::Impl::switchMode(InputMode wanted, const TextLayer& text) {
  if (wanted == mode) return;
  mode = wanted;
  if (mode == InputMode::kLine) {
    textInput.emplace();
    placeInputMethod(text);
    return;
  }
  textInput.reset();
  if (!composition.empty()) mustShow = true;
  composition.clear();
}

// The input method's own window opens at the text cursor, where the line is typed.
void SdlHost::Impl::placeInputMethod(const TextLayer& text) {
  const PictureRect picture = window->pictureInWindow();
  SDL_Rect cursor{picture.x + (text.column() - 1) * kCellWidth * picture.width / kScreenWidth,
                  picture.y + (text.row() - 1) * kCellHeight * picture.height / kScreenHeight,
                  kCellWidth * picture.width / kScreenWidth,
                  kCellHeight * picture.height / kScreenHeight};
  SDL_SetTextInputRect(&cursor);
}

void SdlHost::Impl::presentIfChanged(const Machine& machine) {
  if (!mustShow && machine.changes == shownChanges) return;
  const auto started = std::chrono::steady_clock::now();
  const std::span<std::uint32_t, kComposedPixels> rgb(frame.data(), kComposedPixels);
  composeScreen(machine.plane, machine.palette, machine.text, rgb);
  if (mode == InputMode::kLine && !composition.empty()) {
    drawComposition(rgb, machine.text, composition);
  }
  window->present(rgb);
  shownChanges = machine.changes;
  mustShow = false;
  ++totals.presents;
  totals.nanos += std::chrono::duration_cast<std::chrono::nanoseconds>(
                      std::chrono::steady_clock::now() - started)
                      .count();
}

SdlHost::SdlHost(const WindowSettings& settings) {
  installQuitSignals();
  // The host handles Ctrl+C and SIGTERM itself, in the game's own time.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  impl_ = std::make_unique<Impl>(settings);
}

SdlHost::~SdlHost() = default;

void SdlHost::displayFrame(const Machine& machine) {
  impl_->pumpEvents();
  impl_->checkQuit();
  impl_->presentIfChanged(machine);
  impl_->pacer.keepPace(machine.clock.lastFrameDeadline());
}

std::optional<std::string> SdlHost::nextKey(InputMode mode, const Machine& machine) {
  Impl& host = *impl_;
  host.checkQuit();
  host.switchMode(mode, machine.text);
  if (mode == InputMode::kPoll) return host.keys.pop();
  // The line input waits: the screen is kept up to date and the program sleeps until a key
  // comes. Modelled time stands still meanwhile, so the pacer starts afresh afterwards.
  bool waited = false;
  for (;;) {
    host.pumpEvents();
    host.checkQuit();
    if (auto key = host.keys.pop()) {
      if (waited) host.pacer.restart();
      return key;
    }
    host.presentIfChanged(machine);
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, kLineWaitMillis) != 0) host.handle(event);
    waited = true;
  }
}

void SdlHost::beep() {
  impl_->beeper.beep();
}

void SdlHost::discardTypedKeys() {
  impl_->pumpEvents();
  impl_->keys.clear();
}

std::optional<std::string> SdlHost::silence() const {
  if (!impl_->beeper.silent()) return std::nullopt;
  return impl_->beeper.failure();
}

SdlHost::PresentTotals SdlHost::presentTotals() const {
  return impl_->totals;
}

}  // namespace lapo
