// The ghosts come from the store a batch at a time, are driven on every thread, and the ones
// that fail are hidden one by one, each in its own transaction.
#include "board/recheck.h"

#include <algorithm>
#include <atomic>
#include <optional>
#include <ostream>
#include <thread>
#include <vector>

#include "app/ghost_check.h"
#include "board/ghost_pack.h"
#include "roster/ghost_file.h"
#include "roster/records_file.h"

namespace lapo {

namespace {

constexpr int kBatch = 4096;

// Why the stored ghost no longer checks, or nothing when it does.
std::optional<std::string> faultOf(const StoredGhost& stored) {
  const std::optional<std::string> file = unpackGhost(stored.ghost);
  if (!file) return "it is damaged in the store";
  const GhostCheck check = checkGhostBytes(*file);
  if (check.checked) return std::nullopt;
  return "it no longer checks with version " + std::string(gameVersion()) + ": " + check.why;
}

}  // namespace

RecheckReport recheckBoard(BoardStore& store, int threads, std::ostream& log) {
  const int workers =
      threads > 0 ? threads : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
  for (int course = 1; course <= kTimedCourses; ++course) startGateOf(course);  // built once, here
  RecheckReport report;
  std::int64_t after = 0;
  for (;;) {
    const std::vector<StoredGhost> batch = store.ghostsAfter(after, kBatch);
    if (batch.empty()) break;
    after = batch.back().id;
    std::vector<std::optional<std::string>> faults(batch.size());
    std::atomic<std::size_t> next{0};
    std::vector<std::jthread> pool;
    pool.reserve(static_cast<std::size_t>(workers));
    for (int worker = 0; worker < workers; ++worker) {
      pool.emplace_back([&] {
        for (std::size_t i = next++; i < batch.size(); i = next++) faults[i] = faultOf(batch[i]);
      });
    }
    pool.clear();  // joins them
    for (std::size_t i = 0; i < batch.size(); ++i) {
      if (!faults[i]) continue;
      store.hide(batch[i].id, *faults[i]);
      log << "hidden " << batch[i].id << ": " << *faults[i] << '\n';
      ++report.hidden;
    }
    report.checked += static_cast<std::int64_t>(batch.size());
  }
  return report;
}

}  // namespace lapo
