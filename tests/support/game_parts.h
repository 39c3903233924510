// What a game of a test owns beside the services: its image bank and its records file
// ("lapo.dat" in the working directory).
#pragma once

#include "images/image_bank.h"
#include "roster/records_file.h"

namespace lapo::testing {

struct GameParts {
  ImageBank images;
  RecordsFile records;
};

}  // namespace lapo::testing
