// How fast the race runs headless: race frames a second with the car bouncing round course 1,
// and a whole three-lap race of course 1, on its own and as a whole run of the program.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>
#include <random>
#include <string>

#include "app/game_flow.h"
#include "app/run_game.h"
#include "headless/null_host.h"
#include "headless/script.h"
#include "headless/script_host.h"
#include "images/image_bank.h"
#include "race/race_loop.h"
#include "race/race_setup.h"
#include "roster/records_file.h"
#include "roster/roster_screens.h"

namespace lapo {
namespace {

namespace fs = std::filesystem;

// A host that does nothing at display deadlines and serves a given number of empty polls,
// then one key.
class IdleHost : public NullHost {
 public:
  long idleLeft = 0;
  std::string then;

  std::optional<std::string> nextKey(InputMode, const Machine&) override {
    if (idleLeft > 0) {
      --idleLeft;
      return std::nullopt;
    }
    return then;
  }
};

// The records file lives in the working directory: each benchmark works in a scratch one.
class ScratchWorkingDir {
 public:
  ScratchWorkingDir() : before_(fs::current_path()) {
    path_ = fs::temp_directory_path() / ("lapo-bench-" + std::to_string(std::random_device{}()));
    fs::create_directories(path_);
    fs::current_path(path_);
  }
  ~ScratchWorkingDir() {
    fs::current_path(before_);
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  ScratchWorkingDir(const ScratchWorkingDir&) = delete;
  ScratchWorkingDir& operator=(const ScratchWorkingDir&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path before_;
  fs::path path_;
};

// Three laps of course 1 clockwise round the island without a crash (10551 ticks).
std::string courseOneRace() {
  const std::string turns =
      "key:3\nkey:3\nidle:78\nkey:3\nkey:3\nidle:259\nkey:3\nkey:3\nidle:78\nkey:3\nkey:3\n"
      "idle:56\n";
  return "idle:268\n" + turns + "idle:203\n" + turns + "idle:203\n" + turns;
}

constexpr long kFramesPerRun = 10000;

// The car on course 1 with no key: it crosses the line, then bounces from wall to wall.
void BM_RaceFrames(benchmark::State& state) {
  ScratchWorkingDir dir;
  IdleHost host;
  ScreenServices screen(host);
  ImageBank images;
  RecordsFile records;
  Game game(screen);
  startUp(game, images);
  game.state.courseNo = 1;
  host.then = "s";
  showDriveScreen(game, images);
  for (auto _ : state) {
    host.idleLeft = kFramesPerRun;
    host.then = "q";
    if (runRace(game, images) != Outcome::kRestart) {
      state.SkipWithError("the line count ended the race");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * kFramesPerRun);
}
BENCHMARK(BM_RaceFrames)->Unit(benchmark::kMillisecond);

// runRace alone, from "s" on the drive screen to the fourth crossing.
void BM_CourseOneRace(benchmark::State& state) {
  ScratchWorkingDir dir;
  const Script menus = parseScript(std::string_view("key:1\nkey:1\nkey:s\n"));
  Script script = menus;
  const Script race = parseScript(courseOneRace());
  script.insert(script.end(), race.begin(), race.end());
  for (auto _ : state) {
    state.PauseTiming();
    ScriptHost host(script, dir.path());
    ScreenServices screen(host);
    ImageBank images;
    RecordsFile records;
    Game game(screen);
    startUp(game, images);
    selectPlayer(game, records);
    chooseCourse(game, records);
    showDriveScreen(game, images);
    state.ResumeTiming();
    if (runRace(game, images) != Outcome::kFinished || game.state.lapSumTicks != 10551) {
      state.SkipWithError("the race did not end at the fourth crossing");
      break;
    }
  }
}
BENCHMARK(BM_CourseOneRace)->Unit(benchmark::kMillisecond);

// The whole program headless: start-up, menus, the race, the results with the best time
// written, the restart with its intro, and "q".
void BM_CourseOneWholeRun(benchmark::State& state) {
  ScratchWorkingDir dir;
  const Script script = parseScript("key:1\nkey:1\nkey:s\n" + courseOneRace() + "key:x\nkey:q\n");
  for (auto _ : state) {
    ScriptHost host(script, dir.path());
    if (runGame(host).status != 0 || fs::file_size("lapo.dat") != 128) {
      state.SkipWithError("the race did not reach the results");
      break;
    }
  }
}
BENCHMARK(BM_CourseOneWholeRun)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lapo
