// The records file byte by byte: where each record lies, how a name and the times are stored,
// short files, and what a failing system call leaves behind.
#include "roster/records_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include <gtest/gtest.h>

#include "machine/host.h"
#include "support/headless.h"

namespace lapo {
namespace {

using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

// 1000.0 as a little-endian IEEE double.
const Bytes kThousand = {0x00, 0x00, 0x00, 0x00, 0x00, 0x40, 0x8F, 0x40};

Bytes slice(const Bytes& bytes, std::size_t from, std::size_t count) {
  return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(from),
               bytes.begin() + static_cast<std::ptrdiff_t>(from + count));
}

// Bytes that are not zero, so that a zero read back shows where the file ended.
Bytes pattern(std::size_t length) {
  Bytes bytes(length);
  for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<std::uint8_t>(i % 251 + 1);
  return bytes;
}

class RecordsFileTest : public ::testing::Test {
 protected:
  fs::path path() const { return dir_.path() / "lapo.dat"; }

  Bytes fileBytes() const { return testing::readBytes(path()); }

  void makeFile(const Bytes& bytes) const {
    std::ofstream out(path(), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }

  testing::ScratchDir dir_;
};

TEST_F(RecordsFileTest, FirstOpenCreatesAnEmptyFileOfZeroRecords) {
  RecordsFile file(path());
  file.open();
  ASSERT_TRUE(file.isOpen());
  ASSERT_TRUE(fs::exists(path()));
#ifndef _WIN32  // Windows has no permission bits of this kind
  const mode_t mask = ::umask(0);
  ::umask(mask);
  struct stat status {};
  ASSERT_EQ(::stat(path().c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0644 & ~mask);
#endif
  for (int n = 1; n <= 9; ++n) {
    const PlayerRecord record = file.read(n);
    EXPECT_EQ(record.playerName, std::string(20, '\0')) << "record " << n;
    EXPECT_EQ(record.bestTime1, 0.0);
    EXPECT_EQ(record.bestTime2, 0.0);
    EXPECT_EQ(record.bestTime3, 0.0);
  }
  file.close();
  EXPECT_FALSE(file.isOpen());
  EXPECT_EQ(fs::file_size(path()), 0u);
}

TEST_F(RecordsFileTest, AShortFileReadsAsZerosBeyondItsEnd) {
  // Record 3 starts at byte 256; a file of 300 bytes holds its name and times and no more, a
  // file of 290 bytes ends six bytes into its second time.
  Bytes bytes(256, 0xEE);
  const std::string name = "Alice               ";
  bytes.insert(bytes.end(), name.begin(), name.end());
  bytes.insert(bytes.end(), kThousand.begin(), kThousand.end());
  bytes.insert(bytes.end(), kThousand.begin(), kThousand.end());
  const Bytes twoAndAHalf = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04, 0x40};
  bytes.insert(bytes.end(), twoAndAHalf.begin(), twoAndAHalf.end());
  ASSERT_EQ(bytes.size(), 300u);
  makeFile(bytes);
  {
    RecordsFile file(path());
    file.open();
    const PlayerRecord third = file.read(3);
    EXPECT_EQ(third.playerName, name);
    EXPECT_EQ(third.bestTime1, 1000.0);
    EXPECT_EQ(third.bestTime2, 1000.0);
    EXPECT_EQ(third.bestTime3, 2.5);
    const PlayerRecord fourth = file.read(4);
    EXPECT_EQ(fourth.playerName, std::string(20, '\0'));
    EXPECT_EQ(fourth.bestTime1, 0.0);
    EXPECT_EQ(fourth.bestTime3, 0.0);
  }
  EXPECT_EQ(fileBytes(), bytes) << "reading changed the file";

  bytes.resize(290);
  makeFile(bytes);
  RecordsFile file(path());
  file.open();
  const PlayerRecord cut = file.read(3);
  EXPECT_EQ(cut.bestTime1, 1000.0);
  // 00 00 00 00 00 40 and two zero bytes: 0x0000400000000000, the subnormal 2^46 * 2^-1074.
  EXPECT_EQ(cut.bestTime2, std::ldexp(1.0, -1028));
  EXPECT_EQ(cut.bestTime3, 0.0);
}

TEST_F(RecordsFileTest, WritingRecord5IntoAnEmptyFileMakes640BytesWithZerosBefore) {
  RecordsFile file(path());
  file.open();
  file.write(5, PlayerRecord{"Goro", 1000.0, 1000.0, 1000.0});
  const Bytes bytes = fileBytes();
  ASSERT_EQ(bytes.size(), 640u);
  EXPECT_EQ(slice(bytes, 0, 512), Bytes(512, 0));
  const std::string name = "Goro                ";
  EXPECT_EQ(slice(bytes, 512, 20), Bytes(name.begin(), name.end()));
  for (const std::size_t at : {532u, 540u, 548u}) EXPECT_EQ(slice(bytes, at, 8), kThousand);
  EXPECT_EQ(slice(bytes, 556, 84), Bytes(84, 0)) << "the filler";
  for (int n = 1; n <= 4; ++n) EXPECT_EQ(file.read(n).playerName, std::string(20, '\0'));
}

TEST_F(RecordsFileTest, NamesAreCutAfter20BytesOrFilledWithSpaces) {
  struct Case {
    std::string name;
    std::string stored;
  };
  const Case cases[] = {
      {"ABCDEFGHIJKLMNOPQRSTUVWXY", "ABCDEFGHIJKLMNOPQRST"},
      {"Abe", "Abe                 "},
      {"", std::string(20, ' ')},
      {"ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOPQRST"},
      // The cut counts bytes: it splits the kanji 88 9F after its first byte.
      {"ABCDEFGHIJKLMNOPQRS\x88\x9F", "ABCDEFGHIJKLMNOPQRS\x88"},
      {std::string("A\0B", 3), std::string("A\0B", 3) + std::string(17, ' ')},
  };
  RecordsFile file(path());
  file.open();
  for (const Case& c : cases) {
    file.write(1, PlayerRecord{c.name, 1.0, 2.0, 3.0});
    const Bytes bytes = fileBytes();
    ASSERT_EQ(bytes.size(), 128u);
    EXPECT_EQ(slice(bytes, 0, 20), Bytes(c.stored.begin(), c.stored.end())) << c.name;
    EXPECT_EQ(file.read(1).playerName, c.stored);
  }
}

TEST_F(RecordsFileTest, TimesAreLittleEndianDoubles) {
  struct Case {
    double value;
    Bytes stored;
  };
  const Case cases[] = {
      {1000.0, kThousand},
      {0.0, Bytes(8, 0)},
      {-0.0, {0, 0, 0, 0, 0, 0, 0, 0x80}},
      // 3.7f (0x406CCCCD) held as a double: 0x400D9999A0000000.
      {static_cast<double>(3.7f), {0x00, 0x00, 0x00, 0xA0, 0x99, 0x99, 0x0D, 0x40}},
  };
  RecordsFile file(path());
  file.open();
  for (const Case& c : cases) {
    file.write(2, PlayerRecord{"x", c.value, 1000.0, c.value});
    const Bytes bytes = fileBytes();
    EXPECT_EQ(slice(bytes, 128 + 20, 8), c.stored) << c.value;
    EXPECT_EQ(slice(bytes, 128 + 28, 8), kThousand);
    EXPECT_EQ(slice(bytes, 128 + 36, 8), c.stored) << c.value;
    EXPECT_EQ(std::signbit(file.read(2).bestTime1), std::signbit(c.value));
  }
}

TEST_F(RecordsFileTest, ReadingAndWritingBackKeepsEveryByteOfNameAndTimes) {
  // Zero bytes and odd bytes in the name; a NaN with a payload, a subnormal, a negative zero.
  Bytes record = {0x00, 'A',  0x00, 0x81, 0x40, 0xFF, 0x80, 0x88, 0x20, 0x00,
                  0x0D, 0x0A, 0x22, 0x2C, 0xB1, 0x00, 0x00, 0xFC, 0x5C, 0x88};
  const Bytes times = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF8, 0x7F,   // NaN, payload 1
                       0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,   // the least subnormal
                       0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80};  // -0.0
  record.insert(record.end(), times.begin(), times.end());
  Bytes bytes = pattern(128);
  bytes.insert(bytes.end(), record.begin(), record.end());
  bytes.resize(256, 0x77);
  makeFile(bytes);

  RecordsFile file(path());
  file.open();
  file.write(2, file.read(2));
  const Bytes after = fileBytes();
  EXPECT_EQ(slice(after, 128, 44), record);
  EXPECT_EQ(slice(after, 0, 128), pattern(128)) << "record 1 was touched";
  EXPECT_EQ(slice(after, 172, 84), Bytes(84, 0)) << "the filler is written as zeros";
}

TEST_F(RecordsFileTest, WhatIsWrittenIsThereForTheNextOpen) {
  {
    RecordsFile file(path());
    file.open();
    file.write(9, PlayerRecord{"Kyu", 12.5, 1000.0, 99.25});
    file.close();
  }
  RecordsFile file(path());
  file.open();
  const PlayerRecord record = file.read(9);
  EXPECT_EQ(record.playerName, "Kyu                 ");
  EXPECT_EQ(record.bestTime1, 12.5);
  EXPECT_EQ(record.bestTime3, 99.25);
  EXPECT_EQ(fs::file_size(path()), 1152u);
}

// The real calls, watched: where each read and write lands, and every sync.
struct CallLog {
  std::int64_t furthestByte = 0;  // one past the last byte any read or write touched
  int writes = 0;
  int syncs = 0;
  bool syncedAfterLastWrite = false;
};

FileCalls watchedCalls(CallLog& log) {
  FileCalls calls = systemFileCalls();
  FileCalls real = systemFileCalls();
  calls.pread = [&log, real](int fd, void* buffer, std::size_t count, off_t offset) {
    log.furthestByte = std::max<std::int64_t>(log.furthestByte, offset + std::int64_t(count));
    return real.pread(fd, buffer, count, offset);
  };
  calls.pwrite = [&log, real](int fd, const void* buffer, std::size_t count, off_t offset) {
    log.furthestByte = std::max<std::int64_t>(log.furthestByte, offset + std::int64_t(count));
    ++log.writes;
    log.syncedAfterLastWrite = false;
    return real.pwrite(fd, buffer, count, offset);
  };
  calls.fdatasync = [&log, real](int fd) {
    ++log.syncs;
    log.syncedAfterLastWrite = true;
    return real.fdatasync(fd);
  };
  return calls;
}

TEST_F(RecordsFileTest, BytesBeyondRecord9AreNeverReadOrWritten) {
  const Bytes bytes = pattern(1300);
  makeFile(bytes);
  CallLog log;
  RecordsFile file(path(), watchedCalls(log));
  file.open();
  for (int n = 1; n <= 9; ++n) file.read(n);
  file.write(9, PlayerRecord{"Last", 1000.0, 1000.0, 1000.0});
  file.write(1, PlayerRecord{"First", 1000.0, 1000.0, 1000.0});
  file.close();
  EXPECT_LE(log.furthestByte, 1152);
  const Bytes after = fileBytes();
  ASSERT_EQ(after.size(), 1300u);
  EXPECT_EQ(slice(after, 1152, 148), slice(bytes, 1152, 148));
  EXPECT_EQ(slice(after, 128, 896), slice(bytes, 128, 896)) << "records 2-8 were touched";
}

TEST_F(RecordsFileTest, EveryWriteIsOnTheDiskBeforeItReturns) {
  CallLog log;
  RecordsFile file(path(), watchedCalls(log));
  file.open();
  for (int n = 1; n <= 3; ++n) {
    file.write(n, PlayerRecord{"P", 1000.0, 1000.0, 1000.0});
    EXPECT_EQ(log.writes, n) << "all 128 bytes in one write";
    EXPECT_TRUE(log.syncedAfterLastWrite);
  }
}

TEST_F(RecordsFileTest, MistakesOfTheProgramAreLogicErrors) {
  RecordsFile file(path());
  EXPECT_THROW(file.read(1), std::logic_error) << "read while closed";
  EXPECT_THROW(file.write(1, PlayerRecord{}), std::logic_error) << "write while closed";
  file.open();
  EXPECT_THROW(file.open(), std::logic_error) << "opened twice";
  for (const int n : {0, 10, -1}) {
    EXPECT_THROW(file.read(n), std::logic_error) << n;
    EXPECT_THROW(file.write(n, PlayerRecord{}), std::logic_error) << n;
  }
  EXPECT_EQ(fs::file_size(path()), 0u);
}

// --- Failing system calls, injected through the file layer's calls.

enum class Call { kOpen, kRead, kWrite, kSync, kClose };

// The real calls, except that the first use of `which` fails with `error`; a failing write
// first puts `writeFirst` bytes of its data into the file, as a disk does that fills up part
// way.
FileCalls failing(Call which, int error, std::size_t writeFirst = 0) {
  FileCalls calls = systemFileCalls();
  const FileCalls real = systemFileCalls();
  switch (which) {
    case Call::kOpen:
      calls.open = [error](const char*, int, mode_t) {
        errno = error;
        return -1;
      };
      break;
    case Call::kRead:
      calls.pread = [error](int, void*, std::size_t, off_t) -> ssize_t {
        errno = error;
        return -1;
      };
      break;
    case Call::kWrite:
      // Only once: the bytes put back afterwards go where the first ones went.
      calls.pwrite = [error, writeFirst, real, calls = 0](int fd, const void* buffer,
                                                          std::size_t count,
                                                          off_t offset) mutable -> ssize_t {
        ++calls;
        if (calls == 1 && writeFirst > 0) {
          return real.pwrite(fd, buffer, std::min(count, writeFirst), offset);
        }
        if (calls == (writeFirst > 0 ? 2 : 1)) {
          errno = error;
          return -1;
        }
        return real.pwrite(fd, buffer, count, offset);
      };
      break;
    case Call::kSync:
      calls.fdatasync = [error, real, failed = false](int fd) mutable {
        if (failed) return real.fdatasync(fd);  // the putting back syncs again
        failed = true;
        errno = error;
        return -1;
      };
      break;
    case Call::kClose:
      calls.close = [error, real](int fd) {
        real.close(fd);
        errno = error;
        return -1;
      };
      break;
  }
  return calls;
}

std::string messageOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const FatalError& error) {
    return error.what();
  }
  return "(no FatalError)";
}

TEST_F(RecordsFileTest, AFailingCallEndsWithTheCauseInTheMessage) {
  struct Case {
    Call call;
    int error;
    std::string message;  // after the path and ": "
  };
  const Case cases[] = {
      {Call::kOpen, EACCES, "cannot open the records file: Permission denied"},
      {Call::kRead, EIO, "cannot read the records file: Input/output error"},
      {Call::kWrite, EIO, "cannot write the records file: Input/output error"},
      {Call::kSync, EIO, "cannot write the records file to the disk: Input/output error"},
      {Call::kClose, EIO, "cannot close the records file: Input/output error"},
  };
  for (const Case& c : cases) {
    RecordsFile file(path(), failing(c.call, c.error));
    const std::string message = messageOf([&file] {
      file.open();
      file.read(1);
      file.write(1, PlayerRecord{"A", 1000.0, 1000.0, 1000.0});
      file.close();
    });
    EXPECT_EQ(message, path().string() + ": " + c.message);
  }
}

// The errors of a full disk; Windows has no disk quotas of this kind.
const int kDiskFullErrors[] = {
    ENOSPC,
#ifdef EDQUOT
    EDQUOT,
#endif
};

// A full disk is told in the player's words, with the file and the system's reason, and then
// in the old machine's words.
TEST_F(RecordsFileTest, AFullDiskSaysSoWithTheFileAndTheReason) {
  for (const Call call : {Call::kWrite, Call::kSync}) {
    for (const int error : kDiskFullErrors) {
      RecordsFile file(path(), failing(call, error));
      file.open();
      const std::string what = call == Call::kWrite ? "cannot write the records file"
                                                    : "cannot write the records file to the disk";
      EXPECT_EQ(messageOf([&file] {
                  file.write(2, PlayerRecord{"A", 1.0, 1.0, 1.0});
                }),
                path().string() + ": " + what + ": the disk is full (" + std::strerror(error) +
                    ") " + std::string(kOldDiskFullWords));
    }
  }
}

// The file is named from the root, wherever the game was started from.
TEST_F(RecordsFileTest, AFaultNamesTheFileByItsWholePath) {
  const testing::InScratchDir inside(dir_.path());
  for (const Call call : {Call::kOpen, Call::kWrite, Call::kSync}) {
    RecordsFile file(kRecordsFileName, failing(call, ENOSPC));
    const std::string message = messageOf([&file] {
      file.open();
      file.write(1, PlayerRecord{"A", 1.0, 1.0, 1.0});
    });
    EXPECT_EQ(message.rfind((fs::current_path() / "lapo.dat").string() + ": cannot ", 0), 0U)
        << message;
  }
}

// A fault leaves no records file where there was none: the empty file the game made for its
// title tables goes. A file that was there, empty or not, stays, and so does one that holds a
// record the game wrote.
TEST_F(RecordsFileTest, AFaultLeavesNoFileWhereThereWasNone) {
  struct Case {
    const char* what;
    Call call;
    int error;
  };
  const Case cases[] = {
      {"a full disk at the first record", Call::kWrite, ENOSPC},
      {"a first record that cannot be synced", Call::kSync, EIO},
      {"a read that fails", Call::kRead, EIO},
  };
  for (const Case& c : cases) {
    RecordsFile file(path(), failing(c.call, c.error));
    file.open();
    ASSERT_TRUE(fs::exists(path())) << c.what;
    EXPECT_NE(messageOf([&file] {
                file.read(1);
                file.write(1, PlayerRecord{"A", 1.0, 1.0, 1.0});
              }),
              "(no FatalError)")
        << c.what;
    EXPECT_FALSE(fs::exists(path())) << c.what;
  }

  makeFile({});
  {
    RecordsFile there(path(), failing(Call::kWrite, ENOSPC));
    there.open();
    EXPECT_THROW(there.write(1, PlayerRecord{"A", 1.0, 1.0, 1.0}), FatalError);
    EXPECT_TRUE(fs::exists(path())) << "an empty file that was there before";
  }  // closed: Windows removes no open file

  fs::remove(path());
  RecordsFile written(path(), failing(Call::kClose, EIO));
  written.open();
  written.write(1, PlayerRecord{"A", 1.0, 1.0, 1.0});
  EXPECT_THROW(written.close(), FatalError);
  EXPECT_EQ(fs::file_size(path()), kRecordLength) << "a file that holds a record";
}

// A write that fails part way leaves the file byte for byte as it was.
TEST_F(RecordsFileTest, AFailedWriteLeavesTheFileAsItWas) {
  struct Case {
    const char* why;
    std::size_t fileLength;
    int recordNo;
    Call call;
    int error;
    std::size_t writeFirst;
  };
  const Case cases[] = {
      {"an overwrite stopped after 50 bytes", 1152, 2, Call::kWrite, EIO, 50},
      {"an extension stopped after 64 bytes", 300, 5, Call::kWrite, ENOSPC, 64},
      {"a partial record extended, stopped after 100 bytes", 300, 3, Call::kWrite, ENOSPC, 100},
      {"a write into an empty file stopped at once", 0, 1, Call::kWrite, ENOSPC, 0},
      {"an overwrite whose sync failed", 1152, 7, Call::kSync, EIO, 0},
      {"an extension whose sync failed", 128, 4, Call::kSync, EIO, 0},
  };
  for (const Case& c : cases) {
    const Bytes bytes = pattern(c.fileLength);
    makeFile(bytes);
    RecordsFile file(path(), failing(c.call, c.error, c.writeFirst));
    file.open();
    EXPECT_NE(messageOf([&] {
                file.write(c.recordNo, PlayerRecord{"New", 9.0, 9.0, 9.0});
              }),
              "(no FatalError)")
        << c.why;
    EXPECT_EQ(fileBytes(), bytes) << c.why;
  }
}

TEST_F(RecordsFileTest, AFailedCloseStillLetsGoOfTheFile) {
  RecordsFile file(path(), failing(Call::kClose, EIO));
  file.open();
  EXPECT_THROW(file.close(), FatalError);
  EXPECT_FALSE(file.isOpen());
  EXPECT_NO_THROW(file.close()) << "closing a closed file does nothing";
}

}  // namespace
}  // namespace lapo
