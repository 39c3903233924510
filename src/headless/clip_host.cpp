// Taking the clip's pictures at their frames of the modelled clock.
#include "headless/clip_host.h"

#include <algorithm>
#include <array>
#include <utility>

namespace lapo {

ClipHost::ClipHost(Host& keys, std::function<bool()> filming, int fps, bool flicker)
    : keys_(keys), filming_(std::move(filming)), fps_(fps), flicker_(flicker) {}

void ClipHost::displayFrame(const Machine& machine) {
  keys_.displayFrame(machine);
  if (ended()) throw QuitRequest{};
  if (!filming_()) {
    if (!composedFrom_.composed) return;
    end(machine);
    throw QuitRequest{};  // the clip has all it shows: the run need go no further
  }
  const std::int64_t deadline = machine.clock.lastFrameDeadline();
  // As in the window, the picture shown changes only in a frame where a moving picture stands
  // whole; the clip starts with the first picture shown.
  if (flicker_ || !machine.moveUnderway) {
    if (!composedFrom_.composed) startNanos_ = deadline;
    refresh(machine);
  }
  if (!composedFrom_.composed) return;
  // The latest clip frame due by this display frame; none when the one due is taken already.
  const std::int64_t frame = (deadline - startNanos_) * fps_ / kNanosPerSecond;
  if (frame < nextFrame_) return;
  take(machine, frame);
  nextFrame_ = frame + 1;
}

std::optional<std::string> ClipHost::nextKey(InputMode mode, const Machine& machine) {
  if (ended()) throw QuitRequest{};
  return keys_.nextKey(mode, machine);
}

void ClipHost::finish(const Machine& machine) {
  if (started() && !ended()) end(machine);
  keys_.finish(machine);
}

void ClipHost::end(const Machine& machine) {
  if (!ended()) endNanos_ = machine.clock.nanos();
}

void ClipHost::refresh(const Machine& machine) {
  // Nothing drawn since, and nothing over it: the picture stands as it was.
  if (composedFrom_.composed && machine.changes == shownChanges_ &&
      !hooksOf(machine).drawsOverlays()) {
    return;
  }
  shownChanges_ = machine.changes;
  const Picture picture(picture_.data(), kComposedPixels);
  const ComposedRows rows = composeChanges(machine.plane, machine.palette, machine.text,
                                           composedFrom_, picture, overlaid_);
  const ComposedRows drawn = hooksOf(machine).drawOverlays(picture);
  changedRows_ |= rows | drawn | overlaid_;
  overlaid_ = drawn;
}

void ClipHost::take(const Machine& machine, std::int64_t frame) {
  if (!clip_) {
    std::array<std::uint32_t, kColourCount> shades{};
    for (int colour = 0; colour < kColourCount; ++colour) {
      shades[static_cast<std::size_t>(colour)] = paletteShade(machine.palette, colour);
    }
    clip_.emplace(shades);
  }
  lastCentis_ = clipFrameCentis(frame, fps_);
  clip_->add(std::span<const std::uint32_t, kComposedPixels>(picture_.data(), kComposedPixels),
             lastCentis_, &changedRows_);
  changedRows_.reset();
}

std::int64_t ClipHost::lengthCentis() const {
  const std::int64_t endCentis =
      endNanos_ ? (*endNanos_ - startNanos_) / (kNanosPerSecond / 100) : lastCentis_;
  return std::max(endCentis, lastCentis_ + kClipEndHold);
}

std::string ClipHost::encode(int scale) const {
  if (!clip_) throw std::runtime_error("the clip has no picture");
  return clip_->encode(lengthCentis(), scale);
}

}  // namespace lapo
