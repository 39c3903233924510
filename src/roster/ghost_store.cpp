// Keeping, finding and removing ghost files.
#include "roster/ghost_store.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <system_error>

#include "game/timed_race.h"
#include "machine/terminal_text.h"
#include "machine/utf8_path.h"
#include "roster/file_replace.h"

namespace lapo {

namespace {

constexpr std::uintmax_t kLongestGhostFile = kMaxGhostFileBytes;

}  // namespace

GhostStore::GhostStore(std::filesystem::path folder) : GhostStore(std::move(folder), std::cerr) {}

GhostStore::GhostStore(std::filesystem::path folder, std::ostream& warnings)
    : folder_(std::move(folder)), warnings_(warnings) {}

std::filesystem::path GhostStore::pathOf(int slot, int course) const {
  return folder_ / ("slot" + std::to_string(slot) + "-course" + std::to_string(course) + ".ghost");
}

void GhostStore::warn(const std::string& message) noexcept {
  try {
    warnings_ << "lapo: " << terminalText(message) << '\n' << std::flush;
  } catch (...) {
    // Nowhere left to tell it; the game goes on.
  }
}

void GhostStore::warnOf(int slot, int course, const std::string& message) noexcept {
  try {
    std::string& told = told_[{slot, course}];
    if (told == message) return;
    told = message;
  } catch (...) {
    // Without room to remember it, it is told again next time.
  }
  warn(message);
}

bool GhostStore::write(const std::filesystem::path& path, const std::string& bytes,
                       std::string& why) {
  std::error_code error;
  std::filesystem::create_directories(folder_, error);
  if (error) {
    why = error.message();
    return false;
  }
  return replaceFile(path, bytes, why);
}

void GhostStore::keep(const GhostRecord& ghost) noexcept {
  try {
    const std::filesystem::path path = pathOf(ghost.slot, ghost.course);
    std::string why = "the race is too long for a ghost";
    if (ghost.polls.size() > kMaxGhostPolls || !write(path, encodeGhost(ghost), why)) {
      warn("the ghost of this race could not be kept in " + utf8Text(path) + ": " + why);
    } else {
      told_.erase({ghost.slot, ghost.course});  // whatever was wrong with the old one is past
    }
  } catch (const std::exception& error) {
    warn(std::string("the ghost of this race could not be kept: ") + error.what());
  }
}

std::optional<std::string> readGhostBytes(const std::filesystem::path& path, std::string& why) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error) {
    why = error.message();
    return std::nullopt;
  }
  if (size > kLongestGhostFile) {
    why = "too long";
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.is_open() || in.bad()) {
    why = "it cannot be read";
    return std::nullopt;
  }
  return bytes;
}

std::optional<GhostRecord> GhostStore::load(int slot, int course) noexcept {
  try {
    const std::filesystem::path path = pathOf(slot, course);
    std::error_code error;
    static_cast<void>(std::filesystem::file_size(path, error));  // is there a file at all?
    if (error) {
      if (tellMissing_) {
        warnOf(slot, course,
               "no ghost for this race (" + utf8Text(path) + ": " + error.message() + ")");
      }
      return std::nullopt;
    }
    std::string why;
    const std::optional<std::string> bytes = readGhostBytes(path, why);
    std::optional<GhostRecord> ghost = bytes ? decodeGhost(*bytes, why) : std::nullopt;
    if (!ghost) {
      warnOf(slot, course, "the ghost " + utf8Text(path) + " is ignored: " + why);
      return std::nullopt;
    }
    if (ghost->slot != slot || ghost->course != course) {
      warnOf(slot, course,
             "the ghost " + utf8Text(path) + " is ignored: it belongs to another slot or course");
      return std::nullopt;
    }
    return ghost;
  } catch (const std::exception& error) {
    warn(std::string("no ghost for this race: ") + error.what());
    return std::nullopt;
  }
}

void GhostStore::forget(int slot) noexcept {
  // The slot's new player has been told nothing yet.
  for (int course = 1; course <= kTimedCourses; ++course) told_.erase({slot, course});
  std::error_code noFolder;
  if (!std::filesystem::is_directory(folder_, noFolder)) return;  // no ghosts were ever kept
  for (int course = 1; course <= kTimedCourses; ++course) {
    try {
      std::error_code error;
      const std::filesystem::path path = pathOf(slot, course);
      std::filesystem::remove(path, error);
      if (error)
        warn("the old ghost " + utf8Text(path) + " could not be removed: " + error.message());
    } catch (const std::exception& error) {
      warn(std::string("an old ghost could not be removed: ") + error.what());
    }
  }
}

}  // namespace lapo
