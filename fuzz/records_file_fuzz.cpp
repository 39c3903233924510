// Fuzzes the records file with any content of 0 to 2000 bytes: the nine reads of the title
// table never fail and never look past record 9, and writing back what was read reproduces
// the names and times of every record and leaves whatever lies past record 9 alone.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "roster/file_calls.h"
#include "roster/records_file.h"

namespace {

constexpr std::size_t kMaxContent = 2000;
constexpr std::size_t kFileEnd = lapo::kRecordCount * lapo::kRecordLength;  // 1152
constexpr std::size_t kKeptBytes = 44;  // name and three times; the filler is free

[[noreturn]] void fault(const char* what, std::size_t detail) {
  std::fprintf(stderr, "%s (%zu)\n", what, detail);
  std::abort();
}

// On a memory file system when there is one: the fuzzer writes this file many thousand times.
std::filesystem::path scratchFile() {
  const std::filesystem::path shm = "/dev/shm";
  const std::filesystem::path dir =
      std::filesystem::is_directory(shm) ? shm : std::filesystem::temp_directory_path();
  return dir / ("lapo_records_fuzz_" + std::to_string(::getpid()) + ".dat");
}

const std::filesystem::path& path() {
  static const std::filesystem::path file = scratchFile();
  return file;
}

struct RemoveAtExit {
  ~RemoveAtExit() {
    std::error_code ignored;
    std::filesystem::remove(path(), ignored);
  }
} removeAtExit;

void checkReach(off_t offset, std::size_t count, const char* what) {
  if (offset < 0 || static_cast<std::size_t>(offset) + count > kFileEnd) {
    fault(what, static_cast<std::size_t>(offset) + count);
  }
}

// The real calls, watched: nothing may touch bytes past record 9, and the sync is skipped
// because a memory file has no disk to reach.
lapo::FileCalls watchedCalls() {
  lapo::FileCalls calls = lapo::systemFileCalls();
  const auto pread = calls.pread;
  const auto pwrite = calls.pwrite;
  calls.pread = [pread](int fd, void* buffer, std::size_t count, off_t offset) {
    checkReach(offset, count, "read past record 9");
    return pread(fd, buffer, count, offset);
  };
  calls.pwrite = [pwrite](int fd, const void* buffer, std::size_t count, off_t offset) {
    checkReach(offset, count, "write past record 9");
    return pwrite(fd, buffer, count, offset);
  };
  calls.fdatasync = [](int) { return 0; };
  return calls;
}

std::vector<std::uint8_t> fileBytes() {
  std::ifstream in(path(), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void putFile(const std::uint8_t* data, std::size_t size) {
  std::ofstream out(path(), std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  if (!out) fault("cannot set up the records file", size);
}

std::uint8_t byteAt(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return at < bytes.size() ? bytes[at] : 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > kMaxContent) return 0;
  putFile(data, size);
  const std::vector<std::uint8_t> before(data, data + size);

  std::array<lapo::PlayerRecord, lapo::kRecordCount> records;
  {
    lapo::RecordsFile file(path(), watchedCalls());
    file.open();
    for (int n = 1; n <= lapo::kRecordCount; ++n) {
      records[static_cast<std::size_t>(n - 1)] = file.read(n);
    }
    file.close();
  }
  if (fileBytes() != before) fault("reading changed the file", size);

  for (std::size_t r = 0; r < records.size(); ++r) {
    const std::string& name = records[r].playerName;
    if (name.size() != lapo::kNameLength) fault("name not 20 bytes", name.size());
    for (std::size_t i = 0; i < lapo::kNameLength; ++i) {
      if (static_cast<std::uint8_t>(name[i]) != byteAt(before, r * lapo::kRecordLength + i)) {
        fault("name byte not as in the file", r * lapo::kRecordLength + i);
      }
    }
  }

  {
    lapo::RecordsFile file(path(), watchedCalls());
    file.open();
    for (int n = 1; n <= lapo::kRecordCount; ++n) {
      file.write(n, records[static_cast<std::size_t>(n - 1)]);
    }
    file.close();
  }
  const std::vector<std::uint8_t> after = fileBytes();
  if (after.size() != std::max(before.size(), kFileEnd)) fault("file length", after.size());
  for (std::size_t r = 0; r < records.size(); ++r) {
    for (std::size_t i = 0; i < kKeptBytes; ++i) {
      const std::size_t at = r * lapo::kRecordLength + i;
      if (after[at] != byteAt(before, at)) fault("record not reproduced at byte", at);
    }
  }
  for (std::size_t at = kFileEnd; at < before.size(); ++at) {
    if (after[at] != before[at]) fault("byte past record 9 changed", at);
  }
  return 0;
}
