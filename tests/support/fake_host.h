// A host for unit tests: hands out a list of keys, counts frames and beeps.
#pragma once

#include <deque>
#include <optional>
#include <stdexcept>
#include <string>

#include "headless/null_host.h"

namespace lapo::testing {

class FakeHost : public NullHost {
 public:
  // In poll mode an empty string in the list is a poll that finds no key.
  std::deque<std::string> keys;
  int frames = 0;
  int beeps = 0;
  int discards = 0;

  void displayFrame(const Machine&) override { ++frames; }
  std::optional<std::string> nextKey(InputMode mode, const Machine&) override {
    while (!keys.empty()) {
      std::string key = keys.front();
      keys.pop_front();
      if (!key.empty()) return key;
      if (mode == InputMode::kPoll) return std::nullopt;
    }
    if (mode == InputMode::kLine) throw std::runtime_error("the line input ran out of keys");
    return std::nullopt;
  }
  void beep() override { ++beeps; }
  void discardTypedKeys() override { ++discards; }
};

}  // namespace lapo::testing
