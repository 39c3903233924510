// Writing the file of ghosts to send.
#include "sends_file.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace lapo {

void writeSendsFile(const std::filesystem::path& path, const std::vector<std::string>& ghosts) {
  std::size_t longest = 0;
  for (const std::string& ghost : ghosts) longest = std::max(longest, ghost.size());
  const std::size_t record = kSendsLengthDigits + longest;
  std::string header =
      "LAPOSENDS record=" + std::to_string(record) + " count=" + std::to_string(ghosts.size());
  header.resize(kSendsHeaderBytes - 1, ' ');
  header += '\n';
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << header;
  for (const std::string& ghost : ghosts) {
    char length[kSendsLengthDigits + 1];
    std::snprintf(length, sizeof length, "%08zu", ghost.size());
    std::string bytes(length, kSendsLengthDigits);
    bytes += ghost;
    bytes.resize(record, '\0');
    out << bytes;
  }
  out.close();
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace lapo
