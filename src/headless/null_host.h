// The null host: nobody watches, types or listens. Tools and benchmarks run the machine on it,
// and test doubles start from it.
#pragma once

#include <optional>
#include <string>

#include "machine/host.h"

namespace lapo {

class NullHost : public Host {
 public:
  void displayFrame(const Machine& /*machine*/) override {}
  std::optional<std::string> nextKey(InputMode /*mode*/, const Machine& /*machine*/) override {
    return std::nullopt;
  }
  void beep() override {}
};

}  // namespace lapo
