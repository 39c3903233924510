// lapo_board_fill: fills a board's store with many real, checking ghosts (variants of the golden
// races, each of its own player) written straight into its tables, and writes the file of
// further distinct ghosts that the send measurement posts.
#include <chrono>
#include <cstdint>
#include <cstring>
#include <exception>
#include <fstream>
#include <future>
#include <iostream>
#include <iterator>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

#include "board/board_api.h"
#include "board/player_key.h"
#include "board/store_open.h"
#include "fill_rows.h"
#include "race/race_rules.h"
#include "sends_file.h"
#include "table_writer.h"

namespace {

constexpr char kUsage[] = R"(Usage: lapo_board_fill --ghost FILE --ghost FILE --ghost FILE [OPTIONS]

Fills the board's store with variants of the three golden ghosts (one of each course given),
each checking and each of its own player, written straight into the tables.

Options:
  --db DB             sqlite:PATH or postgresql://USER@HOST:PORT/DATABASE: the store to fill
                      (made by the board's own code first; it must hold no player yet); without
                      it nothing is filled, and the sends are still those after N a course
  --entries N         entries a course (default 1000000)
  --sends FILE        also write S further distinct ghosts (in no fill) for the send measurement
  --sends-count S     how many (default 0), the courses in turn
  --check-every M     drive every Mth variant through the board's whole intake too (default 1000;
                      0: none)
  --batch B           rows a transaction (default 100000)
  --threads T         threads that make the rows (default: one for each core)
)";

struct Options {
  std::string db;
  std::vector<std::string> ghosts;
  std::uint64_t entries = 1'000'000;
  std::string sends;
  std::uint64_t sendsCount = 0;
  std::uint64_t checkEvery = 1000;
  std::uint64_t batch = 100'000;
  int threads = 0;
};

[[noreturn]] void refuse(const std::string& why) {
  std::cerr << "lapo_board_fill: " << why << "\nTry 'lapo_board_fill --help'.\n";
  std::exit(2);
}

std::uint64_t numberOf(const std::string& option, const std::string& text) {
  try {
    std::size_t end = 0;
    const unsigned long long value = std::stoull(text, &end);
    if (end == text.size() && text.front() != '-') return value;
  } catch (const std::exception&) {
  }
  refuse(option + " takes a number, not \"" + text + "\"");
}

std::string readWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) refuse("cannot read " + path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

Options optionsOf(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const auto value = [&]() -> std::string {
      if (i + 1 >= argc) refuse(arg + " needs a value");
      return argv[++i];
    };
    if (arg == "--help") {
      std::cout << kUsage;
      std::exit(0);
    } else if (arg == "--db") {
      options.db = value();
    } else if (arg == "--ghost") {
      options.ghosts.push_back(readWhole(value()));
    } else if (arg == "--entries") {
      options.entries = numberOf(arg, value());
    } else if (arg == "--sends") {
      options.sends = value();
    } else if (arg == "--sends-count") {
      options.sendsCount = numberOf(arg, value());
    } else if (arg == "--check-every") {
      options.checkEvery = numberOf(arg, value());
    } else if (arg == "--batch") {
      options.batch = std::max<std::uint64_t>(1, numberOf(arg, value()));
    } else if (arg == "--threads") {
      options.threads = static_cast<int>(std::min<std::uint64_t>(1024, numberOf(arg, value())));
    } else {
      refuse("what is \"" + arg + "\"?");
    }
  }
  if (options.ghosts.size() != static_cast<std::size_t>(lapo::kTimedCourses)) {
    refuse("give the golden ghost of each timed course with --ghost");
  }
  if (options.db.empty() && options.sends.empty()) refuse("nothing to do: --db or --sends");
  if (options.sendsCount > 0 && options.sends.empty()) refuse("--sends-count needs --sends");
  if (options.threads == 0) {
    options.threads = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
  }
  return options;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Tags unique over the whole fill, as the board's own redraw keeps them: six letters in eight
// bytes of a set.
class TagSet {
 public:
  explicit TagSet(std::uint64_t rows) { seen_.reserve(static_cast<std::size_t>(rows)); }
  void makeUnique(std::string& tag) {
    while (!seen_.insert(packed(tag)).second) tag = lapo::newPlayerTag();
  }

 private:
  static std::uint64_t packed(const std::string& tag) {
    std::uint64_t value = 0;
    std::memcpy(&value, tag.data(), std::min(tag.size(), sizeof value));
    return value;
  }
  std::unordered_set<std::uint64_t> seen_;
};

void writeSends(const lapo::RowMaker& maker, const Options& options, std::uint64_t first) {
  std::vector<std::string> ghosts;
  ghosts.reserve(static_cast<std::size_t>(options.sendsCount));
  for (std::uint64_t n = first; n < first + options.sendsCount; ++n)
    ghosts.push_back(maker.file(n));
  lapo::writeSendsFile(options.sends, ghosts);
  std::cerr << "wrote " << options.sendsCount << " ghosts to send to " << options.sends << '\n';
}

void fill(const lapo::RowMaker& maker, const Options& options, std::uint64_t rows) {
  // The board makes its tables, as a server would at its first start.
  lapo::openStore(options.db).reset();
  const std::unique_ptr<lapo::TableWriter> writer = lapo::openTableWriter(options.db);
  const auto start = std::chrono::steady_clock::now();
  TagSet tags(rows);
  const auto batchAt = [&](std::uint64_t first) {
    return std::async(std::launch::async, [&maker, &options, first, rows] {
      return lapo::makeRows(maker, first, std::min(options.batch, rows - first), options.threads);
    });
  };
  std::future<std::vector<lapo::FillRow>> next = batchAt(0);
  for (std::uint64_t first = 0; first < rows;) {
    std::vector<lapo::FillRow> batch = next.get();
    first += batch.size();
    if (first < rows) next = batchAt(first);  // made while this one is written
    for (lapo::FillRow& row : batch) tags.makeUnique(row.tag);
    writer->write(batch);
    std::cerr << "  " << first << " of " << rows << " rows, " << secondsSince(start) << " s\n";
  }
  writer->finish();
  const double seconds = secondsSince(start);
  std::cout << "filled " << rows << " entries (" << options.entries << " a course) in " << seconds
            << " s, " << static_cast<std::uint64_t>(static_cast<double>(rows) / seconds)
            << " rows/s\n";
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = optionsOf(argc, argv);
  try {
    const lapo::RowMaker maker(options.ghosts, options.checkEvery, lapo::utcNow());
    const auto courses = static_cast<std::uint64_t>(lapo::kTimedCourses);
    const std::uint64_t rows = options.entries * courses;
    if (options.entries + (options.sendsCount + courses - 1) / courses >
        maker.variantsPerCourse()) {
      refuse("a golden race has only " + std::to_string(maker.variantsPerCourse()) +
             " variants: fewer entries or sends");
    }
    if (options.sendsCount > 0) writeSends(maker, options, rows);
    if (rows > 0 && !options.db.empty()) fill(maker, options, rows);
  } catch (const std::exception& trouble) {
    std::cerr << "lapo_board_fill: " << trouble.what() << '\n';
    return 1;
  }
  return 0;
}
