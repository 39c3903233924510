// The records file (first cut: not yet kept on disk).
#include "roster/records_file.h"

#include <utility>

namespace lapo {

RecordsFile::RecordsFile(std::filesystem::path path) : path_(std::move(path)) {}
RecordsFile::~RecordsFile() = default;
void RecordsFile::open() {}
void RecordsFile::close() {}
PlayerRecord RecordsFile::read(int /*recordNo*/) { return {}; }
void RecordsFile::write(int /*recordNo*/, const PlayerRecord& /*record*/) {}

}  // namespace lapo
