// The records file "lapo.dat": nine fixed records of 128 bytes, one per player slot, each a
// name of 20 bytes and the best totals of the three timed courses.
#pragma once

#include <filesystem>
#include <string>

namespace lapo {

struct PlayerRecord {
  std::string playerName;  // the 20 name bytes as stored (Shift-JIS, spaces and zeros kept)
  double bestTime1 = 0;
  double bestTime2 = 0;
  double bestTime3 = 0;
};

class RecordsFile {
 public:
  explicit RecordsFile(std::filesystem::path path = "lapo.dat");
  ~RecordsFile();
  RecordsFile(const RecordsFile&) = delete;
  RecordsFile& operator=(const RecordsFile&) = delete;

  void open();   // creates an empty file when there is none
  void close();
  bool isOpen() const { return fd_ >= 0; }
  PlayerRecord read(int recordNo);  // 1-9
  void write(int recordNo, const PlayerRecord& record);

 private:
  std::filesystem::path path_;
  int fd_ = -1;
};

}  // namespace lapo
