// The soak: one process plays game after game (a registration, three laps of course 1, the
// results, the restart) and must end with every record whole, nothing leaked and its memory
// where it stood after the first ten games. The suite plays 50 games; scripts/soak.sh plays
// 1,000 under AddressSanitizer (LAPO_SOAK_GAMES).
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "hardening/game_run.h"
#include "hardening/game_scripts.h"
#include "hardening/resident_memory.h"

namespace lapo::testing {
namespace {

constexpr int kDefaultGames = 50;
constexpr int kSettledAfterGames = 10;

int soakGames() {
  const char* asked = std::getenv("LAPO_SOAK_GAMES");
  const int games = asked != nullptr ? std::atoi(asked) : kDefaultGames;
  return games > kSettledAfterGames ? games : kDefaultGames;
}

// Registration is entered with "R", a key no other screen of the soak uses, so the host can
// tell where each game begins.
constexpr char kRegisterKey[] = "R";

int slotOfGame(int game) {
  return game % 9 + 1;
}
std::string nameOfGame(int game) {
  return "SOAK" + std::to_string(game);
}

std::string gameScript(int game) {
  const std::string slot = std::to_string(slotOfGame(game));
  return std::string("key:") + kRegisterKey + "\nkey:" + slot + "\nline:" + nameOfGame(game) +
         "\n" + raceOfCourseOne(slotOfGame(game));
}

// The script host, watched: the memory as game 11 begins and as the last "q" is served (a
// measure empties the sanitizer's quarantine, so only the last game's are taken).
class SoakHost : public Host {
 public:
  SoakHost(Script script, int games)
      : inner_(std::move(script), std::filesystem::current_path()), games_(games) {}

  void displayFrame(const Machine& machine) override { inner_.displayFrame(machine); }
  void beep() override { inner_.beep(); }
  void discardTypedKeys() override { inner_.discardTypedKeys(); }
  void finish(const Machine& machine) override { inner_.finish(machine); }
  std::optional<std::string> nextKey(InputMode mode, const Machine& machine) override {
    std::optional<std::string> key = inner_.nextKey(mode, machine);
    if (key == kRegisterKey && ++gamesBegun == kSettledAfterGames + 1) settled = memoryNow();
    if (key == "q" && gamesBegun == games_) last = memoryNow();
    return key;
  }

  int gamesBegun = 0;
  Memory settled;
  Memory last;

 private:
  ScriptHost inner_;
  int games_;
};

double timeAt(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  double value = 0;
  std::memcpy(&value, bytes.data() + at, sizeof value);  // the file is little-endian, as we are
  return value;
}

TEST(Soak, GameAfterGameKeepsEveryRecordWholeAndMemorySteady) {
  const int games = soakGames();
  std::string text;
  for (int game = 0; game < games; ++game) text += gameScript(game);
  text += "key:q\n";

  InScratchDir dir;
  SoakHost host(parseScript(text), games);
  const RunResult result = runGame(host);
  ASSERT_EQ(result.status, 0);
  EXPECT_EQ(host.gamesBegun, games);

  // Each slot holds the last player registered in it, with the race's total on course 1.
  const std::optional<std::vector<std::uint8_t>> bytes = recordsOnDisk();
  ASSERT_TRUE(bytes.has_value());
  ASSERT_EQ(bytes->size(), 9U * 128U);
  for (int game = games - 9; game < games; ++game) {
    const std::size_t at = static_cast<std::size_t>(slotOfGame(game) - 1) * 128;
    const std::string name(reinterpret_cast<const char*>(bytes->data() + at), 20);
    EXPECT_EQ(name, (nameOfGame(game) + std::string(20, ' ')).substr(0, 20));
    EXPECT_EQ(timeAt(*bytes, at + 20), kCourseOneTotal) << "slot " << slotOfGame(game);
    EXPECT_EQ(timeAt(*bytes, at + 28), 1000.0);
    EXPECT_EQ(timeAt(*bytes, at + 36), 1000.0);
  }

  std::cout << "soak: " << games << " games; resident after game " << kSettledAfterGames << ": "
            << host.settled.resident / 1024 << " kB, after game " << games << ": "
            << host.last.resident / 1024 << " kB";
#ifdef LAPO_ADDRESS_SANITIZER
  std::cout << "; live heap " << host.settled.heap / 1024 << " kB, then " << host.last.heap / 1024
            << " kB";
#endif
  std::cout << '\n';
  ASSERT_GT(host.settled.resident, 0);
  if (residentMeasuresTheGame()) {
    EXPECT_LE(host.last.resident - host.settled.resident, kAllowedGrowthBytes)
        << "the resident memory grew";
  }
  EXPECT_LE(host.last.heap - host.settled.heap, kAllowedGrowthBytes) << "the heap grew";
  EXPECT_TRUE(noLeaks());
}

}  // namespace
}  // namespace lapo::testing
