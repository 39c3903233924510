// Whole games whose records file fails under them: each open, read, write, sync and close of
// the title tables, a registration and a race's results made to fail in turn with a full disk,
// a broken device and a refused access. Every time the game ends with a clear message naming
// the file by its whole path, and exit status 1, and the file is byte for byte what it was before
// the call that failed; where there was no file, the empty one the game made is gone again.
#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "hardening/game_run.h"
#include "hardening/game_scripts.h"
#include "roster/file_calls.h"
#include "roster/records_file.h"

namespace lapo::testing {
namespace {

enum class Call { kOpen, kRead, kWrite, kSync, kClose, kStat, kCount };
constexpr const char* kCallNames[] = {"open", "pread", "pwrite", "fdatasync", "close", "fstat"};
constexpr int kCallKinds = static_cast<int>(Call::kCount);

constexpr std::array<int, 3> kErrors = {ENOSPC, EIO, EACCES};

// Counts the records file's system calls by kind and makes the nth of one kind fail. It keeps
// the file as it was at rest before the failing call: after the last open (which may have
// created it) or the last sync (which ends the writing of a record), so that a failed sync
// must undo the write it was to finish.
struct Injector {
  std::optional<Call> failing;
  int nth = 0;
  int error = 0;
  bool shortens = false;  // the nth read or write moves half its bytes instead of failing
  std::array<int, kCallKinds> counts{};
  int opened = 0;  // the opens that gave a file (one that finds none gives none to close)
  bool fired = false;
  std::optional<std::vector<std::uint8_t>> atRest;
  std::optional<std::vector<std::uint8_t>> before;

  bool failsNow(Call call) {
    const int count = ++counts[static_cast<std::size_t>(call)];
    if (failing != call || count != nth) return false;
    fired = true;
    before = atRest;
    errno = error;
    return true;
  }
  template <typename Result>
  Result settled(Result result) {
    if (result == 0 || result > 0) atRest = recordsOnDisk();
    return result;
  }
};

std::size_t half(std::size_t count) {
  return count > 1 ? count / 2 : count;
}

FileCalls injectingCalls(const std::shared_ptr<Injector>& injector) {
  const FileCalls real = systemFileCalls();
  FileCalls calls;
  calls.open = [injector, real](const char* path, int flags, mode_t mode) {
    if (injector->failsNow(Call::kOpen)) return -1;
    const int fd = injector->settled(real.open(path, flags, mode));
    injector->opened += fd >= 0 ? 1 : 0;
    return fd;
  };
  calls.pread = [injector, real](int fd, void* buffer, std::size_t count, off_t offset) {
    if (!injector->failsNow(Call::kRead)) return real.pread(fd, buffer, count, offset);
    return injector->shortens ? real.pread(fd, buffer, half(count), offset) : ssize_t{-1};
  };
  calls.pwrite = [injector, real](int fd, const void* buffer, std::size_t count, off_t offset) {
    if (!injector->failsNow(Call::kWrite)) return real.pwrite(fd, buffer, count, offset);
    return injector->shortens ? real.pwrite(fd, buffer, half(count), offset) : ssize_t{-1};
  };
  calls.fdatasync = [injector, real](int fd) {
    return injector->failsNow(Call::kSync) ? -1 : injector->settled(real.fdatasync(fd));
  };
  calls.close = [injector, real](int fd) {
    if (injector->failsNow(Call::kClose)) {
      real.close(fd);  // the descriptor is gone even when close reports an error
      return -1;
    }
    return real.close(fd);
  };
  calls.fstat = [injector, real](int fd, struct stat* status) {
    return injector->failsNow(Call::kStat) ? -1 : real.fstat(fd, status);
  };
  calls.ftruncate = real.ftruncate;  // only used to undo a failed write
  return calls;
}

struct Scenario {
  const char* name;
  std::optional<std::string> file;  // the records file before the game, or none
  std::string script;
  bool writes;  // whether the game writes a record
};

void PrintTo(const Scenario& scenario, std::ostream* out) {
  *out << scenario.name;
}

std::vector<Scenario> scenarios() {
  const std::string taro = registeredRecordBytes("TARO");
  const std::string hanako = registeredRecordBytes("HANAKO");
  return {
      // No file yet: the first title table creates it; player 2 is picked and the course
      // select lists the table again; then "q".
      {"FirstStart", std::nullopt, "key:2\nkey:q\n", false},
      // The title tables of the player select and the course select over two players.
      {"TitleTables", taro + std::string(128, '\0') + hanako, "key:3\nkey:q\n", false},
      // A registration into slot 5 of a file of one record: the write extends the file.
      {"Registration", taro, "key:x\nkey:5\nline:JIRO\nkey:q\n", true},
      // The first registration of all, with no file before it.
      {"FirstRegistration", std::nullopt, "key:x\nkey:1\nline:JIRO\nkey:q\n", true},
      // Three laps of course 1 for TARO: the results read his record, then write the new best;
      // a key restarts, and "q" quits from the player select.
      {"RaceResults", taro, raceOfCourseOne(1) + "key:q\n", true},
  };
}

class RecordsFaults : public ::testing::TestWithParam<Scenario> {
 protected:
  // Plays the scenario in a fresh directory with the injector under the records file.
  InProcessRun play(const std::shared_ptr<Injector>& injector,
                    std::optional<std::vector<std::uint8_t>>& fileAfter) {
    InScratchDir dir;
    wholePath = (std::filesystem::current_path() / kRecordsPath).string();
    if (GetParam().file) putRecordsOnDisk(*GetParam().file);
    injector->atRest = recordsOnDisk();
    InProcessRun run = playInProcess(GetParam().script, [&injector](RecordsFile& records) {
      records.useFileCalls(injectingCalls(injector));
    });
    fileAfter = recordsOnDisk();
    return run;
  }

  // The records file as it should be after a fault: as it was at rest before the failing call,
  // but none when there was none before the game and the game had written nothing into it.
  std::optional<std::vector<std::uint8_t>> expectedAfter(const Injector& injector) const {
    const bool madeAndEmpty = !GetParam().file && injector.before && injector.before->empty();
    return madeAndEmpty ? std::nullopt : injector.before;
  }

  std::string wholePath;  // of the records file, as the last run's messages name it
};

std::string expectedCause(Call call, int error) {
  const bool writing = call == Call::kWrite || call == Call::kSync || call == Call::kClose;
  if (writing && error == ENOSPC)
    return "the disk is full (" + std::string(std::strerror(error)) + ")";
  return std::strerror(error);
}

TEST_P(RecordsFaults, EveryFailingCallEndsTheGameWithItsMessageAndLeavesTheFileAsItWas) {
  // A clean run first: it must end with "q", and it tells how many calls of each kind there are.
  const auto counter = std::make_shared<Injector>();
  std::optional<std::vector<std::uint8_t>> cleanFile;
  const InProcessRun clean = play(counter, cleanFile);
  ASSERT_EQ(clean.result.status, 0) << clean.stderrText;
  ASSERT_TRUE(cleanFile.has_value());
  const auto countOf = [&counter](Call call) {
    return counter->counts[static_cast<std::size_t>(call)];
  };
  ASSERT_GT(countOf(Call::kOpen), 0);
  ASSERT_GT(countOf(Call::kRead), 0);
  ASSERT_EQ(countOf(Call::kClose), counter->opened) << "every open file is closed";
  ASSERT_EQ(countOf(Call::kWrite) > 0, GetParam().writes);
  ASSERT_EQ(countOf(Call::kSync) > 0, GetParam().writes) << "every write is synced";

  for (int kind = 0; kind < kCallKinds; ++kind) {
    const Call call = static_cast<Call>(kind);
    for (int nth = 1; nth <= counter->counts[static_cast<std::size_t>(kind)]; ++nth) {
      for (const int error : kErrors) {
        SCOPED_TRACE(std::string(kCallNames[kind]) + " number " + std::to_string(nth) +
                     " fails with " + std::strerror(error));
        auto injector = std::make_shared<Injector>();
        injector->failing = call;
        injector->nth = nth;
        injector->error = error;
        std::optional<std::vector<std::uint8_t>> fileAfter;
        const InProcessRun run = play(injector, fileAfter);
        ASSERT_TRUE(injector->fired);

        EXPECT_EQ(run.result.status, kExitFatal) << run.stderrText;
        const std::string cause = expectedCause(call, error);
        EXPECT_NE(run.stderrText.find("lapo: "), std::string::npos) << run.stderrText;
        EXPECT_NE(run.stderrText.find(cause), std::string::npos) << run.stderrText;
        EXPECT_NE(run.screenMessage.find(cause), std::string::npos) << run.screenMessage;
        EXPECT_EQ(run.stderrText.rfind("lapo: " + wholePath + ": cannot ", 0), 0U)
            << run.stderrText;
        EXPECT_EQ(fileAfter, expectedAfter(*injector)) << "the file changed after the failing call";
      }
    }
  }
}

// Calls that the system may interrupt, and reads and writes that move fewer bytes than asked,
// are carried on: the game ends as it does without them, with the same file.
TEST_P(RecordsFaults, InterruptedAndShortCallsAreCarriedOnToTheSameEnd) {
  const auto counter = std::make_shared<Injector>();
  std::optional<std::vector<std::uint8_t>> cleanFile;
  ASSERT_EQ(play(counter, cleanFile).result.status, 0);

  struct Disturbance {
    Call call;
    bool shortens;
  };
  const Disturbance disturbances[] = {{Call::kOpen, false}, {Call::kRead, false},
                                      {Call::kRead, true},  {Call::kWrite, false},
                                      {Call::kWrite, true}, {Call::kClose, false}};
  for (const Disturbance& disturbance : disturbances) {
    const auto kind = static_cast<std::size_t>(disturbance.call);
    for (int nth = 1; nth <= counter->counts[kind]; ++nth) {
      SCOPED_TRACE(std::string(kCallNames[kind]) + " number " + std::to_string(nth) +
                   (disturbance.shortens ? " moves half its bytes" : " is interrupted"));
      auto injector = std::make_shared<Injector>();
      injector->failing = disturbance.call;
      injector->nth = nth;
      injector->error = EINTR;
      injector->shortens = disturbance.shortens;
      std::optional<std::vector<std::uint8_t>> fileAfter;
      const InProcessRun run = play(injector, fileAfter);
      ASSERT_TRUE(injector->fired);
      EXPECT_EQ(run.result.status, 0) << run.stderrText;
      EXPECT_EQ(fileAfter, cleanFile);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Games, RecordsFaults, ::testing::ValuesIn(scenarios()),
                         [](const auto& scenario) { return std::string(scenario.param.name); });

}  // namespace
}  // namespace lapo::testing
