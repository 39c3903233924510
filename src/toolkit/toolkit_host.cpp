// Presenting, pacing, the pause and the line wait of the hosts a player looks at.
#include "toolkit/toolkit_host.h"

#include <string_view>

#include "overlays/caps_lock_notice.h"
#include "overlays/digit_chooser.h"
#include "overlays/help_overlay.h"
#include "overlays/keys_screen.h"
#include "overlays/notice_box.h"
#include "overlays/pause_overlay.h"
#include "platform/quit_signal.h"

namespace lapo {

namespace {

// While the game waits for a typed line or stands paused, the host looks at the quit flag
// this often.
constexpr int kLineWaitMillis = 50;

// Under a message the program ends on, inside the screen's frame.
constexpr std::string_view kHoldHint = "Any key ends the game.";
constexpr int kHoldHintRow = 25;
constexpr int kHoldHintColumn = 2;

ComposedRows drawOverlayTextRows(Picture rgb, int row, int column, std::string_view text) {
  drawOverlayText(rgb, row, column, text, kNoticeInk, false);
  return pixelRows((row - 1) * kCellHeight, kCellHeight);
}

}  // namespace

void ToolkitHost::checkQuit() const {
  if (input_.quitAsked() || quitSignalled()) throw QuitRequest{};
}

// What came before the switch was typed for the mode it came in, and is read in it: the page
// sends a key typed before the name entry began as a key press, whose character the line would
// drop, since the line takes its characters as text.
void ToolkitHost::switchMode(InputMode mode, const Machine& machine) {
  if (mode == input_.mode()) return;
  pump();
  input_.switchMode(mode);
  if (mode == InputMode::kLine) lastKey_ = Clock::now();  // the cursor's blink starts
  modeChanged(mode, machine.text);
}

void ToolkitHost::expectLine(const Machine& machine) {
  const bool expected = hooksOf(machine).lineFollows();
  if (expected == lineExpected_) return;
  lineExpected_ = expected;
  lineExpected(expected, machine.text);
}

// The text cursor shows while a line is typed, blinking, except over the input method's
// composition, which stands where the cursor is.
std::optional<CellPlace> ToolkitHost::cursorWanted(const Machine& machine) const {
  if (input_.mode() != InputMode::kLine || !input_.composition().empty()) return std::nullopt;
  const auto since =
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - lastKey_).count();
  if (!cursorShown(since)) return std::nullopt;
  return cursorCell(machine.text);
}

// A letter the screen reads came in upper case with Caps Lock on: the notice stands for a while
// from then. Which letters a screen reads only the program knows.
bool ToolkitHost::capsLockNoticeWanted(const Machine& machine) {
  if (const std::optional<char> letter = input_.takeCapsLockLetter()) {
    if (hooksOf(machine).lettersRead().find(*letter) != std::string::npos) {
      capsLockNoticeEnds_ = now() + kCapsLockNoticeShown;
    }
  }
  if (capsLockNoticeEnds_ && now() >= *capsLockNoticeEnds_) capsLockNoticeEnds_.reset();
  return capsLockNoticeEnds_.has_value();
}

// Only what changed since the last present is composed and shown. What is drawn over the
// picture (a ghost, the composition, the cursor, the notices) is not the machine's: its rows
// are shown, and composed again the next time.
void ToolkitHost::presentIfChanged(const Machine& machine) {
  modelMicros_ = machine.clock.micros();
  const std::optional<CellPlace> cursor = cursorWanted(machine);
  const bool capsLock = capsLockNoticeWanted(machine);
  const bool redraw = input_.takeRedraw();
  if (!redraw && machine.changes == shownChanges_ && cursor == shownCursor_ &&
      capsLock == capsLockNoticeShown_)
    return;
  const auto started = Clock::now();
  const Picture rgb(frame_.data(), kComposedPixels);
  ComposedRows rows =
      composeChanges(machine.plane, machine.palette, machine.text, composedFrom_, rgb, overlaid_);
  overlaid_ = drawOverlays(rgb, machine, {cursor, capsLock});
  rows |= overlaid_;
  shownChanges_ = machine.changes;
  if (rows.none() && !redraw) return;  // changed nothing that shows: text printed again as it was
  const auto composedAt = Clock::now();
  show(rgb, rows, redraw);
  shownCursor_ = cursor;
  capsLockNoticeShown_ = capsLock;
  ++totals_.presents;
  totals_.nanos +=
      std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - started).count();
  totals_.composeNanos +=
      std::chrono::duration_cast<std::chrono::nanoseconds>(composedAt - started).count();
}

void ToolkitHost::presentWhole(const Machine& machine) {
  input_.onStale();
  presentIfChanged(machine);
}

// What is drawn over the picture, never in the machine: the program's own (a ghost car, unless
// F2 hid it), the input method's composition or the text cursor, the gamepad's chooser, the
// Caps Lock notice, and the Keys screen, the help or the pause on top.
ComposedRows ToolkitHost::drawOverlays(Picture rgb, const Machine& machine,
                                       const Notices& notices) {
  ComposedRows drew;
  if (input_.overlaysShown()) drew |= hooksOf(machine).drawOverlays(rgb);
  if (!input_.composition().empty()) {
    drew |= drawComposition(rgb, machine.text, input_.composition());
  }
  if (notices.cursor) drew |= drawTextCursor(rgb, *notices.cursor);
  if (const auto digit = chooserDigit()) drew |= drawChooserOverlay(rgb, *digit);
  if (notices.capsLock) drew |= drawCapsLockNotice(rgb);
  if (holding_) drew |= drawOverlayTextRows(rgb, kHoldHintRow, kHoldHintColumn, kHoldHint);
  if (keys_.keysScreenShown()) {
    drew |= keys_.keysScreen().draw(rgb);
  } else if (input_.helpShown()) {
    drew |= drawHelpOverlay(rgb, helpLinesShown());
  } else if (input_.paused()) {
    drew |= drawPauseOverlay(rgb);
  }
  return drew;
}

std::vector<HelpLine> ToolkitHost::helpLinesShown() const {
  return helpLines(keys_.bindings(), helpHost());
}

// No display frame is served while the game is paused, so the modelled clock, and with it the
// race clock, stands still; the frame goes on as it was when the pause ends.
void ToolkitHost::holdWhilePaused(const Machine& machine) {
  while (standing()) {
    presentIfChanged(machine);
    waitForEvents(kLineWaitMillis);
    checkQuit();
    if (!standing()) {
      resumed();
      pacer_.restart();
      pump();  // what came after the pause's end
      checkQuit();
    }
  }
}

void ToolkitHost::displayFrame(const Machine& machine) {
  // From the first frame of the screen on, before it even polls: the toolkit may take in keys
  // while the host sleeps.
  expectLine(machine);
  pump();
  checkQuit();
  // A moving picture half drawn is neither shown nor paused on: both wait for the frame in
  // which it stands whole again, and the pace stays what it is.
  if (flicker_ || !machine.moveUnderway) {
    holdWhilePaused(machine);
    presentIfChanged(machine);
  }
  modelMicros_ = machine.clock.micros();
  sleepUntil(pacer_.deadline(Clock::now(), machine.clock.lastFrameDeadline()));
}

std::optional<std::string> ToolkitHost::nextKey(InputMode mode, const Machine& machine) {
  checkQuit();
  if (mode == InputMode::kPoll) {
    switchMode(mode, machine);
    expectLine(machine);
    return input_.takeKey();
  }
  switchMode(mode, machine);
  // The line input waits: the screen is kept up to date and the host sleeps until a key comes.
  // Modelled time stands still meanwhile, so the pacer starts afresh afterwards.
  bool waited = false;
  for (;;) {
    pump();
    checkQuit();
    if (auto key = input_.takeKey()) {
      if (waited) pacer_.restart();
      lastKey_ = Clock::now();
      // Enter ends the entry: its cursor goes at once, not when the game next polls.
      if (*key == std::string(1, kEnterKey)) switchMode(InputMode::kPoll, machine);
      return key;
    }
    presentIfChanged(machine);
    waitForEvents(kLineWaitMillis);
    waited = true;
  }
}

void ToolkitHost::discardTypedKeys() {
  pump();
  input_.keys().clear();
}

void ToolkitHost::holdMessage(const Machine& machine) {
  holding_ = true;
  input_.onStale();
  switchMode(InputMode::kPoll, machine);
  pump();
  input_.keys().clear();  // keys pressed before the message came do not count as read
  for (;;) {
    pump();
    if (input_.takeKey() || input_.quitAsked() || quitSignalled()) return;
    presentIfChanged(machine);
    waitForEvents(kLineWaitMillis);
  }
}

}  // namespace lapo
