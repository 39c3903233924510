// Which parts of a layer changed since a given moment, for a host that presents only those:
// every change takes the next version number and stamps the parts it touched with it, so a
// reader that remembers the version it last presented finds what is newer without the layer
// ever being told that anything was presented.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace lapo {

template <std::size_t kParts>
class ChangeStamps {
 public:
  static constexpr std::size_t size() { return kParts; }

  // Parts first to last (inclusive) changed; an empty or reversed range changes nothing.
  void mark(std::size_t first, std::size_t last) {
    if (first > last || first >= kParts) return;
    last = std::min(last, kParts - 1);
    ++version_;
    std::fill(stamps_.begin() + static_cast<std::ptrdiff_t>(first),
              stamps_.begin() + static_cast<std::ptrdiff_t>(last) + 1, version_);
  }
  void mark(std::size_t part) { mark(part, part); }
  void markAll() { mark(0, kParts - 1); }

  std::uint64_t version() const { return version_; }
  bool changedSince(std::size_t part, std::uint64_t version) const {
    return stamps_[part] > version;
  }

 private:
  std::array<std::uint64_t, kParts> stamps_{};
  std::uint64_t version_ = 0;
};

}  // namespace lapo
