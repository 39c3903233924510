// A row is made the fast way: the golden race's intake, with the variant's own race hash and
// packed file. Now and then a variant goes through the board's whole intake as a send would,
// and must come out the same.
#include "fill_rows.h"

#include <atomic>
#include <stdexcept>
#include <thread>

#include "app/ghost_check.h"
#include "board/ghost_intake.h"
#include "board/ghost_pack.h"
#include "board/player_key.h"
#include "race/race_rules.h"

namespace lapo {

namespace {

bool sameKeeping(const NewGhost& a, const NewGhost& b) {
  return a.course == b.course && a.fullLaps == b.fullLaps && a.totalTicks == b.totalTicks &&
         a.lapTicks == b.lapTicks && a.name == b.name && a.nameBytes == b.nameBytes &&
         a.version == b.version && a.raceHash == b.raceHash && a.ghost == b.ghost;
}

}  // namespace

RowMaker::RowMaker(const std::vector<std::string>& goldenFiles, std::uint64_t checkEvery,
                   std::string sent)
    : checkEvery_(checkEvery), sent_(std::move(sent)) {
  for (int course = 1; course <= kTimedCourses; ++course) startGateOf(course);  // built once
  std::vector<const std::string*> byCourse(kTimedCourses, nullptr);
  for (const std::string& file : goldenFiles) {
    const GhostVariants variants(file);
    const int course = variants.golden().course;
    if (course < 1 || course > kTimedCourses) {
      throw std::runtime_error("a golden ghost is of no timed course");
    }
    byCourse[static_cast<std::size_t>(course - 1)] = &file;
  }
  for (int course = 1; course <= kTimedCourses; ++course) {
    const std::string* file = byCourse[static_cast<std::size_t>(course - 1)];
    if (file == nullptr) {
      throw std::runtime_error("no golden ghost of course " + std::to_string(course));
    }
    Intake intake = takeGhost(*file);
    if (!intake.ghost) {
      throw std::runtime_error("the golden ghost of course " + std::to_string(course) +
                               " does not check: " + intake.why);
    }
    courses_.push_back({GhostVariants(*file), std::move(*intake.ghost)});
  }
}

std::uint64_t RowMaker::variantsPerCourse() const {
  std::uint64_t fewest = courses_.front().variants.count();
  for (const Course& course : courses_) fewest = std::min(fewest, course.variants.count());
  return fewest;
}

const RowMaker::Course& RowMaker::courseOf(std::uint64_t n) const {
  return courses_[static_cast<std::size_t>(n % courses_.size())];
}

GhostRecord RowMaker::recordOf(std::uint64_t n) const {
  return courseOf(n).variants.variant(n / courses_.size());
}

std::string RowMaker::file(std::uint64_t n) const {
  return encodeGhost(recordOf(n));
}

FillRow RowMaker::row(std::uint64_t n) const {
  const Course& course = courseOf(n);
  const GhostRecord record = recordOf(n);
  const std::string file = encodeGhost(record);
  FillRow row;
  row.id = static_cast<std::int64_t>(n) + 1;
  row.keyHash = sha256Hex(newPlayerKey());
  row.tag = newPlayerTag();
  row.ghost = course.kept;
  row.ghost.raceHash = raceHashOf(record.course, record.polls);
  row.ghost.ghost = packGhost(file);
  row.ghost.playerId = row.id;
  row.ghost.sent = sent_;
  const std::uint64_t variant = n / courses_.size();
  if (checkEvery_ != 0 && variant % checkEvery_ == 0) {
    const Intake intake = takeGhost(file);
    if (!intake.ghost || !sameKeeping(*intake.ghost, row.ghost)) {
      throw std::runtime_error("variant " + std::to_string(variant) + " of course " +
                               std::to_string(record.course) + " is not kept as its golden race: " +
                               (intake.ghost ? "other laps, total or tables" : intake.why));
    }
  }
  // The player's only ghost is their entry in every table it belongs to.
  row.bestAny = true;
  row.bestFull = row.ghost.fullLaps;
  return row;
}

std::vector<FillRow> makeRows(const RowMaker& maker, std::uint64_t first, std::uint64_t count,
                              int threads) {
  std::vector<FillRow> rows(static_cast<std::size_t>(count));
  std::atomic<std::size_t> next{0};
  std::exception_ptr failure;
  std::atomic<bool> failed{false};
  {  // the pool joins when it goes
    std::vector<std::jthread> pool;
    for (int thread = 0; thread < threads; ++thread) {
      pool.emplace_back([&] {
        try {
          for (std::size_t i = next++; i < rows.size() && !failed; i = next++) {
            rows[i] = maker.row(first + i);
          }
        } catch (...) {
          if (!failed.exchange(true)) failure = std::current_exception();
        }
      });
    }
  }
  if (failure) std::rethrow_exception(failure);
  return rows;
}

}  // namespace lapo
