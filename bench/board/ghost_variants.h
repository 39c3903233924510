// Many distinct races from one golden ghost: the same keys with one, two or three more presses of
// the gear the car is already in, each at an idle poll, so the laps and the total stay the same
// and every set of presses is another race to the board.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "roster/ghost_file.h"

namespace lapo {

class GhostVariants {
 public:
  // Throws std::runtime_error when `file` is no ghost or has no idle poll after a gear key.
  explicit GhostVariants(std::string_view file);

  const GhostRecord& golden() const { return golden_; }
  // How many variants there are: every set of one to three idle polls.
  std::uint64_t count() const { return count_; }
  // Variant `index` (below count()): the golden race with its own presses added.
  GhostRecord variant(std::uint64_t index) const;

 private:
  struct Press {
    std::size_t at = 0;  // the poll
    char gear = 0;       // the gear key last pressed before it
  };
  GhostRecord golden_;
  std::vector<Press> idle_;
  std::uint64_t count_ = 0;
};

}  // namespace lapo
