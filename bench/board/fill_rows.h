// The rows the fill writes: a player of their own and one checked ghost for each, with what the
// board would keep of it and the table flags it would set.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "board/board_store.h"
#include "ghost_variants.h"

namespace lapo {

struct FillRow {
  std::int64_t id = 0;  // the player's and the ghost's, both
  std::string keyHash;
  std::string tag;
  NewGhost ghost;  // its playerId is `id`
  bool bestAny = false;
  bool bestFull = false;
};

// The rows of the fill, numbered: row `n` is a variant of the golden race of course n % 3 + 1.
class RowMaker {
 public:
  // The golden ghosts of courses 1, 2 and 3 (in any order), each driven once by the board's
  // intake; throws std::runtime_error when one does not check or a course is missing.
  // Every `checkEvery`th variant is driven in full too (0: none).
  RowMaker(const std::vector<std::string>& goldenFiles, std::uint64_t checkEvery, std::string sent);

  // The variants each course has: the fill and the sends together must stay below it.
  std::uint64_t variantsPerCourse() const;
  // The ghost file of row `n`.
  std::string file(std::uint64_t n) const;
  // Row `n`, with id n + 1 and a tag that may be another row's (the writer keeps them apart);
  // throws std::runtime_error when a variant driven in full is not what the fast way made.
  FillRow row(std::uint64_t n) const;

 private:
  struct Course {
    GhostVariants variants;
    NewGhost kept;  // what the board keeps of the golden race
  };
  const Course& courseOf(std::uint64_t n) const;
  GhostRecord recordOf(std::uint64_t n) const;

  std::vector<Course> courses_;
  std::uint64_t checkEvery_;
  std::string sent_;
};

// Rows `first` to `first + count - 1`, made on `threads` threads.
std::vector<FillRow> makeRows(const RowMaker& maker, std::uint64_t first, std::uint64_t count,
                              int threads);

}  // namespace lapo
