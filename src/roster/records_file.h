// The records file "lapo.dat": nine fixed records of 128 bytes, one per player slot, each a
// name of 20 bytes and the best totals of the three timed courses.
#pragma once

#include <sys/types.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "game/timed_race.h"
#include "roster/file_calls.h"

namespace lapo {

inline constexpr std::string_view kRecordsFileName = "lapo.dat";
inline constexpr int kRecordCount = 9;             // the player slots 1-9
inline constexpr std::size_t kRecordLength = 128;  // record n lies at (n - 1) * 128
inline constexpr std::size_t kNameLength = 20;
inline constexpr double kUnbeatenTime = 1000.0;  // the times of a newly registered player

// What a full disk says: in the player's words with the system's reason, then in the words of
// the old machine.
inline constexpr std::string_view kDiskFullWords = "the disk is full";
inline constexpr std::string_view kOldDiskFullWords =
    "ディスクに書き込むスペースがありません(ERR=61)";

struct PlayerRecord {
  std::string playerName;  // the 20 name bytes as stored (Shift-JIS, spaces and zeros kept)
  double bestTime1 = 0;
  double bestTime2 = 0;
  double bestTime3 = 0;
};

using RecordBytes = std::array<std::uint8_t, kRecordLength>;

// The record as it lies in the file: the name cut after 20 bytes or followed by spaces, the
// three times as little-endian IEEE doubles, zeros in the filler.
RecordBytes encodeRecord(const PlayerRecord& record);
PlayerRecord decodeRecord(const RecordBytes& bytes);

// Opened anew for every use and never cached: every write is on the disk (fdatasync) before
// it returns, so a crash of the program or the machine loses nothing written. A failing call
// of the operating system throws FatalError, whose message names the file by its whole path; a
// file this object made, while it holds no record yet, is removed again first, so that a fault
// leaves no file where there was none. A record number outside 1-9, or a read or write while
// closed, is a mistake of the program and throws std::logic_error.
class RecordsFile {
 public:
  explicit RecordsFile(std::filesystem::path path = std::filesystem::path(kRecordsFileName),
                       FileCalls calls = systemFileCalls());
  ~RecordsFile();  // closes the file if it is still open; nothing is pending by then
  RecordsFile(const RecordsFile&) = delete;
  RecordsFile& operator=(const RecordsFile&) = delete;

  // Replaces the system calls, for tests that make them fail.
  void useFileCalls(FileCalls calls) { calls_ = std::move(calls); }

  void open();  // creates an empty file when there is none
  void close();
  bool isOpen() const { return fd_ >= 0; }
  PlayerRecord read(int recordNo);  // bytes beyond the end of the file read as zeros
  void write(int recordNo, const PlayerRecord& record);

 private:
  // What a record's place held before a write, to put back if the write fails.
  struct Before {
    off_t fileLength = 0;
    RecordBytes bytes{};
    std::size_t byteCount = 0;  // how much of the record lay inside the file
  };

  void requireOpen() const;
  std::size_t readAt(off_t offset, RecordBytes& bytes);
  int writeAt(off_t offset, const std::uint8_t* bytes, std::size_t count);
  Before takeBefore(off_t offset);
  void putBack(off_t offset, const Before& before);
  int openFile(int flags);
  void removeIfMadeEmpty();
  [[noreturn]] void fail(std::string_view what, int error);
  [[noreturn]] void failWriting(std::string_view what, int error);

  std::filesystem::path path_;
  FileCalls calls_;
  int fd_ = -1;
  bool madeEmpty_ = false;  // this object made the file, and has written no record into it
};

}  // namespace lapo
