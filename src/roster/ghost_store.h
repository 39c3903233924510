// The ghosts beside the records file: the folder "lapo.ghosts", holding "slotS-courseC.ghost"
// for each player slot S and timed course C that has a best race kept. The records file knows
// nothing of them, and nothing that goes wrong here stops the game or touches it: each failure
// is told in one line on the warnings stream and the game goes on without that ghost.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "roster/ghost_file.h"

namespace lapo {

inline constexpr std::string_view kGhostFolder = "lapo.ghosts";

// The bytes of the ghost file at `path`, or nothing with `why` saying what is wrong (missing,
// unreadable, too long to be a ghost).
std::optional<std::string> readGhostBytes(const std::filesystem::path& path, std::string& why);

class GhostStore {
 public:
  explicit GhostStore(std::filesystem::path folder = std::filesystem::path(kGhostFolder));
  GhostStore(std::filesystem::path folder, std::ostream& warnings);

  // Keeps `ghost` in place of the slot's ghost on its course: a new file is written, synced
  // and renamed over the old, so a crash leaves either the old ghost or the new one.
  void keep(const GhostRecord& ghost) noexcept;
  // The ghost of `slot` on `course`, or nothing (with a warning) when the file is missing,
  // unreadable, damaged, or holds the ghost of another slot or course.
  std::optional<GhostRecord> load(int slot, int course) noexcept;
  // Removes the slot's ghosts on all three courses: the slot is registered anew.
  void forget(int slot) noexcept;
  // Tells one problem with a ghost in one line.
  void warn(const std::string& message) noexcept;
  // Tells what is wrong with the ghost of `slot` on `course`, unless that was the last thing
  // told of it.
  void warnOf(int slot, int course, const std::string& message) noexcept;
  // Whether a driver with no ghost on the course yet is told so (on by default): where the
  // ghost is raced always, not only when asked for, a first race has none, which is no news.
  void tellMissing(bool told) { tellMissing_ = told; }

  std::filesystem::path pathOf(int slot, int course) const;

 private:
  bool write(const std::filesystem::path& path, const std::string& bytes, std::string& why);

  std::filesystem::path folder_;
  std::ostream& warnings_;
  // The last trouble told of each slot's ghost on each course; a ghost kept or removed anew has
  // none.
  std::map<std::pair<int, int>, std::string> told_;
  bool tellMissing_ = true;
};

}  // namespace lapo
