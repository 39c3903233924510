// Filming the screen: a host that takes its keys from another and keeps what the screen shows,
// at the clip's own frame rate on the modelled clock, as the frames of a GIF clip.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "headless/gif_clip.h"
#include "machine/compose.h"
#include "machine/host.h"

namespace lapo {

// The frame rates a clip is made at.
inline constexpr int kClipRates[] = {25, 30, 50};
inline constexpr int kDefaultClipRate = 30;
// The last picture stands at least this long (hundredths), so that a clip's end is seen before
// it starts again.
inline constexpr std::int64_t kClipEndHold = 200;

// Where clip frame `frame` stands, in hundredths of a second from the clip's start: frame k at
// k / fps seconds, rounded.
constexpr std::int64_t clipFrameCentis(std::int64_t frame, int fps) {
  return (frame * 100 + fps / 2) / fps;
}

class ClipHost : public Host {
 public:
  // The keys come from `keys`; the screen is filmed while `filming` says it shows what belongs
  // in the clip, from the first display frame it does so. Each clip frame is what the screen
  // shows at its time, as in the window: without `flicker`, the picture of the last display
  // frame in which a moving picture stood whole.
  ClipHost(Host& keys, std::function<bool()> filming, int fps, bool flicker);

  void displayFrame(const Machine& machine) override;
  std::optional<std::string> nextKey(InputMode mode, const Machine& machine) override;
  void beep() override {}
  void finish(const Machine& machine) override;

  // Whether any picture was taken; whether filming ended (the screen shows the clip's no more).
  bool started() const { return clip_.has_value(); }
  bool ended() const { return endNanos_.has_value(); }
  // Filming ends now: the last picture stands from here on as long as kClipEndHold at least.
  void end(const Machine& machine);
  // The GIF of what was filmed, each pixel `scale` x `scale`.
  std::string encode(int scale) const;
  std::size_t frames() const { return clip_ ? clip_->frames() : 0; }
  // How long the clip lasts, in hundredths of a second, its end's hold included.
  std::int64_t lengthCentis() const;

 private:
  // Brings the picture shown up to date with the machine.
  void refresh(const Machine& machine);
  void take(const Machine& machine, std::int64_t frame);

  Host& keys_;
  std::function<bool()> filming_;
  int fps_;
  bool flicker_;
  std::optional<GifClip> clip_;
  std::int64_t startNanos_ = 0;
  std::int64_t nextFrame_ = 0;
  std::int64_t lastCentis_ = 0;
  std::uint64_t shownChanges_ = 0;  // the machine's changes when the picture was composed
  std::optional<std::int64_t> endNanos_;
  ComposedFrom composedFrom_;
  std::vector<std::uint32_t> picture_ = std::vector<std::uint32_t>(kComposedPixels);
  ComposedRows overlaid_;     // what was drawn over the picture last, composed again next time
  ComposedRows changedRows_;  // the rows composed since the last frame was taken
};

}  // namespace lapo
