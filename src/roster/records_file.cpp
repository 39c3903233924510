// The records file: records read and written by number at fixed offsets, each write put on the
// disk before it returns, and a failed write undone so that the other records stay as they were.
#include "roster/records_file.h"

#include <cerrno>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <utility>

#include "machine/exits.h"
#include "machine/utf8_path.h"

namespace lapo {

namespace {

static_assert(std::numeric_limits<double>::is_iec559, "the file holds IEEE 754 doubles");

constexpr int kOpenFlags = O_RDWR | kOpenOwnFlags;
constexpr mode_t kNewFileMode = 0644;

// Where each time lies in a record.
constexpr std::size_t kTimeOffsets[] = {20, 28, 36};

void putDouble(RecordBytes& bytes, std::size_t at, double value) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  for (std::size_t i = 0; i < sizeof bits; ++i) {
    bytes[at + i] = static_cast<std::uint8_t>(bits >> (8 * i));
  }
}

double getDouble(const RecordBytes& bytes, std::size_t at) {
  std::uint64_t bits = 0;
  for (std::size_t i = 0; i < sizeof bits; ++i) {
    bits |= static_cast<std::uint64_t>(bytes[at + i]) << (8 * i);
  }
  double value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

off_t recordOffset(int recordNo) {
  if (recordNo < 1 || recordNo > kRecordCount) {
    throw std::logic_error("record " + std::to_string(recordNo) +
                           " is not a player slot: the slots are 1 to 9");
  }
  return static_cast<off_t>(recordNo - 1) * static_cast<off_t>(kRecordLength);
}

bool isDiskFull(int error) {
#ifdef EDQUOT
  if (error == EDQUOT) return true;  // Windows has no disk quotas of this kind
#endif
  return error == ENOSPC;
}

}  // namespace

RecordBytes encodeRecord(const PlayerRecord& record) {
  RecordBytes bytes{};
  const std::string& name = record.playerName;
  for (std::size_t i = 0; i < kNameLength; ++i) {
    bytes[i] = i < name.size() ? static_cast<std::uint8_t>(name[i]) : std::uint8_t{' '};
  }
  putDouble(bytes, kTimeOffsets[0], record.bestTime1);
  putDouble(bytes, kTimeOffsets[1], record.bestTime2);
  putDouble(bytes, kTimeOffsets[2], record.bestTime3);
  return bytes;
}

PlayerRecord decodeRecord(const RecordBytes& bytes) {
  PlayerRecord record;
  record.playerName.assign(reinterpret_cast<const char*>(bytes.data()), kNameLength);
  record.bestTime1 = getDouble(bytes, kTimeOffsets[0]);
  record.bestTime2 = getDouble(bytes, kTimeOffsets[1]);
  record.bestTime3 = getDouble(bytes, kTimeOffsets[2]);
  return record;
}

RecordsFile::RecordsFile(std::filesystem::path path, FileCalls calls)
    : path_(std::move(path)), calls_(std::move(calls)) {}

RecordsFile::~RecordsFile() {
  // Every write is on the disk already, so a failing close here loses nothing.
  if (fd_ >= 0) calls_.close(fd_);
}

void RecordsFile::open() {
  if (isOpen()) throw std::logic_error(utf8Text(path_) + ": the records file is open already");
  int fd = openFile(kOpenFlags);
  if (fd < 0 && errno == ENOENT) {
    fd = openFile(kOpenFlags | O_CREAT);  // no file yet: this game makes it
    if (fd >= 0) madeEmpty_ = true;
  }
  if (fd < 0) fail("cannot open the records file", errno);
  fd_ = fd;
}

int RecordsFile::openFile(int flags) {
  int fd = -1;
  do {
    fd = calls_.open(utf8Text(path_).c_str(), flags, kNewFileMode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

void RecordsFile::close() {
  if (!isOpen()) return;
  const int fd = std::exchange(fd_, -1);
  // The descriptor is gone even when close fails; EINTR loses nothing, as the data is synced.
  if (calls_.close(fd) != 0 && errno != EINTR) failWriting("cannot close the records file", errno);
}

PlayerRecord RecordsFile::read(int recordNo) {
  const off_t offset = recordOffset(recordNo);
  requireOpen();
  RecordBytes bytes{};  // what lies beyond the end of the file stays zero
  readAt(offset, bytes);
  return decodeRecord(bytes);
}

void RecordsFile::write(int recordNo, const PlayerRecord& record) {
  const off_t offset = recordOffset(recordNo);
  requireOpen();
  const RecordBytes bytes = encodeRecord(record);
  const Before before = takeBefore(offset);
  if (const int error = writeAt(offset, bytes.data(), bytes.size()); error != 0) {
    putBack(offset, before);
    failWriting("cannot write the records file", error);
  }
  if (calls_.fdatasync(fd_) != 0) {
    const int error = errno;
    putBack(offset, before);
    failWriting("cannot write the records file to the disk", error);
  }
  madeEmpty_ = false;  // it holds a record: the player's now, whatever comes
}

void RecordsFile::requireOpen() const {
  if (!isOpen()) throw std::logic_error(utf8Text(path_) + ": the records file is not open");
}

// Reads up to one record at `offset`; returns how many bytes the file had there.
std::size_t RecordsFile::readAt(off_t offset, RecordBytes& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t got = calls_.pread(fd_, bytes.data() + done, bytes.size() - done,
                                     offset + static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) fail("cannot read the records file", errno);
    if (got == 0) break;  // the end of the file
    done += static_cast<std::size_t>(got);
  }
  return done;
}

// Writes all `count` bytes; returns 0, or the error that stopped the write.
int RecordsFile::writeAt(off_t offset, const std::uint8_t* bytes, std::size_t count) {
  std::size_t done = 0;
  while (done < count) {
    const ssize_t put =
        calls_.pwrite(fd_, bytes + done, count - done, offset + static_cast<off_t>(done));
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) return errno;
    if (put == 0) return ENOSPC;  // nothing more fits
    done += static_cast<std::size_t>(put);
  }
  return 0;
}

RecordsFile::Before RecordsFile::takeBefore(off_t offset) {
  struct stat status {};
  if (calls_.fstat(fd_, &status) != 0) fail("cannot read the records file", errno);
  Before before;
  before.fileLength = status.st_size;
  if (offset < before.fileLength) before.byteCount = readAt(offset, before.bytes);
  return before;
}

// After a failed write the record's place gets its old bytes again and the file its old
// length. This is the best that can be done: if it fails too, the first failure is the one
// worth telling.
void RecordsFile::putBack(off_t offset, const Before& before) {
  if (before.byteCount > 0) writeAt(offset, before.bytes.data(), before.byteCount);
  const off_t end = offset + static_cast<off_t>(kRecordLength);
  if (before.fileLength < end) calls_.ftruncate(fd_, before.fileLength);
  calls_.fdatasync(fd_);
}

// The file this object made for the title tables is removed when a fault ends the game before
// a record was written into it; if another game has written into it meanwhile, it is kept.
void RecordsFile::removeIfMadeEmpty() {
  if (!madeEmpty_) return;
  madeEmpty_ = false;
  if (isOpen()) calls_.close(std::exchange(fd_, -1));  // Windows removes no open file
  std::error_code error;
  // Only a file of its own: a link the player made to where the records go stays.
  if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(path_, error))) return;
  if (std::filesystem::file_size(path_, error) == 0 && !error)
    std::filesystem::remove(path_, error);
}

void RecordsFile::fail(std::string_view what, int error) {
  const std::string reason = std::strerror(error);
  removeIfMadeEmpty();
  throw FatalError(wholePathText(path_) + ": " + std::string(what) + ": " + reason);
}

void RecordsFile::failWriting(std::string_view what, int error) {
  if (!isDiskFull(error)) fail(what, error);
  const std::string reason = std::strerror(error);
  removeIfMadeEmpty();
  throw FatalError(wholePathText(path_) + ": " + std::string(what) + ": " +
                   std::string(kDiskFullWords) + " (" + reason + ") " +
                   std::string(kOldDiskFullWords));
}

}  // namespace lapo
