// What the ghost costs: its hidden race, driven once at the start of a race (per race frame of
// the ghost), and at each display frame finding its step and drawing it over the picture.
#include <benchmark/benchmark.h>

#include <array>
#include <fstream>
#include <sstream>
#include <vector>

#include <unistd.h>

#include "app/game_flow.h"
#include "app/ghost_check.h"
#include "app/rival_show.h"
#include "app/run_game.h"
#include "headless/null_host.h"
#include "headless/script.h"
#include "headless/script_host.h"
#include "images/image_bank.h"
#include "machine/compose.h"
#include "race/ghost_race.h"
#include "race/race_loop.h"
#include "race/race_setup.h"
#include "roster/records_file.h"
#include "roster/roster_screens.h"

namespace lapo {
namespace {

// Three laps of course 1 clockwise round the island without a crash (10551 ticks).
std::string courseOneLaps() {
  const std::string turns =
      "key:3\nkey:3\nidle:78\nkey:3\nkey:3\nidle:259\nkey:3\nkey:3\nidle:78\nkey:3\nkey:3\n"
      "idle:56\n";
  return "key:1\nkey:1\nkey:s\nidle:268\n" + turns + "idle:203\n" + turns + "idle:203\n" + turns;
}

// A course 1 race driven live, and what its ghost starts from.
struct RecordedRace {
  GraphicsPlane startPlane;
  GameState startState;
  ImageBank images;
  GhostRecord ghost;
  Palette palette;
  bool finished = false;
};

// Takes the race's start and its keys down, as the ghosts beside the races do.
class RaceNotes : public GameWatch {
 public:
  explicit RaceNotes(RecordedRace& race) : race_(race) {}
  void raceStarted(const Game& game) override {
    race_.startPlane = game.services.machine().plane;
    race_.startState = game.state;
  }
  void racePolled(const std::string& key) override { polls += ghostPollByte(key); }
  void bestRaceKept(const Game& /*game*/) override {}
  void slotRegistered(int /*slot*/) override {}
  std::string polls;

 private:
  RecordedRace& race_;
};

RecordedRace driveRace(const std::filesystem::path& recordsPath) {
  RecordedRace race;
  ScriptHost host(parseScript(courseOneLaps()), std::filesystem::temp_directory_path());
  ScreenServices screen(host);
  RecordsFile records(recordsPath);
  RaceNotes notes(race);
  Game game(screen, &notes);
  startUp(game, race.images);
  selectPlayer(game, records);
  chooseCourse(game, records);
  showDriveScreen(game, race.images);
  race.finished =
      runRace(game, race.images) == Outcome::kFinished && game.state.lapSumTicks == 10551;
  race.ghost = GhostRecord{1, 1, game.state.lapSumTicks, notes.polls, "BEN", {}, "0"};
  race.ghost.lapTicks = drivenLaps(race.ghost);
  race.palette = screen.machine().palette;
  return race;
}

RecordedRace recordRace() {
  const std::filesystem::path records =
      std::filesystem::temp_directory_path() / "lapo-ghost-bench.dat";
  RecordedRace race = driveRace(records);
  std::error_code ignored;
  std::filesystem::remove(records, ignored);
  return race;
}

const RecordedRace& recorded() {
  static const RecordedRace race = recordRace();
  return race;
}

// The hidden race of a whole three-lap ghost; items are its race frames.
void BM_GhostHiddenRace(benchmark::State& state) {
  const RecordedRace& race = recorded();
  if (!race.finished) state.SkipWithError("the live race did not finish");
  std::string why;
  for (auto _ : state) {
    const auto track = runGhostRace(race.startPlane, race.startState, race.images, race.ghost, why);
    if (!track) {
      state.SkipWithError(why.c_str());
      break;
    }
    benchmark::DoNotOptimize(track->back());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(race.ghost.polls.size()));
}
BENCHMARK(BM_GhostHiddenRace)->Unit(benchmark::kMillisecond);

// Checking a ghost file of a three-lap race: read from its bytes and driven from the start gate
// of its course on a fresh model, as `lapo --check-ghost` does for each file. The gate itself is
// built once a course, by the first check on it.
void BM_GhostCheck(benchmark::State& state) {
  const RecordedRace& race = recorded();
  const std::string bytes = encodeGhost(race.ghost);
  for (auto _ : state) {
    const GhostCheck check = checkGhostBytes(bytes);
    if (!check.checked) {
      state.SkipWithError(check.why.c_str());
      break;
    }
    benchmark::DoNotOptimize(check.laps);
  }
}
BENCHMARK(BM_GhostCheck)->Unit(benchmark::kMillisecond);

// One display frame's share: the step at the live clock and the see-through car over the
// composed picture. Items are display frames.
void BM_GhostDisplayFrame(benchmark::State& state) {
  const RecordedRace& race = recorded();
  std::string why;
  const auto track = runGhostRace(race.startPlane, race.startState, race.images, race.ghost, why);
  if (!track) {
    state.SkipWithError(why.c_str());
    return;
  }
  std::vector<std::uint32_t> picture(kComposedPixels);
  const Picture out(picture.data(), kComposedPixels);
  float clock = 0;
  for (auto _ : state) {
    const GhostStep& step = ghostStepAt(*track, clock);
    drawOverlayImage(out, step.carX, step.carY, race.images.car(step.heading), race.palette);
    benchmark::DoNotOptimize(picture.data());
    clock = clock >= race.ghost.totalTicks ? 0 : clock + 3;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GhostDisplayFrame);

// One display frame's share of three rivals, the most a race takes: each one's step at the
// live clock, its tinted car and its name over the composed picture. Items are display frames.
void BM_ThreeRivalsDisplayFrame(benchmark::State& state) {
  const RecordedRace& race = recorded();
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("lapo-rival-bench-" + std::to_string(::getpid()));
  std::ofstream(file, std::ios::binary) << encodeGhost(race.ghost);
  std::string warnings;
  RivalShow rivals({file, file, file}, [&warnings](const RivalNote& note) {
    warnings += rivalNoteWords(note, note.file);
  });
  std::filesystem::remove(file);
  NullHost host;
  ScreenServices screen(host);
  Game game(screen);
  game.state = startGateOf(1).state;
  game.current = Screen::kRace;
  rivals.raceStarted(game);
  if (!warnings.empty()) state.SkipWithError(warnings.c_str());
  std::vector<std::uint32_t> picture(kComposedPixels);
  for (auto _ : state) {
    rivals.drawOver(game, picture);
    benchmark::DoNotOptimize(picture.data());
    game.state.clockTicks =
        game.state.clockTicks >= race.ghost.totalTicks ? 0 : game.state.clockTicks + 3;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ThreeRivalsDisplayFrame);

// The whole program headless on a course 1 race that ties the best, with and without --ghost
// (argument 1 and 0): the difference is what the ghost costs a race, its hidden race included.
void BM_WholeRunWithGhost(benchmark::State& state) {
  const std::filesystem::path before = std::filesystem::current_path();
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("lapo-ghost-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::filesystem::current_path(dir);
  const Script script = parseScript(courseOneLaps() + "key:x\nkey:q\n");
  {
    ScriptHost first(parseScript("key:0\nkey:1\nline:BEN\n" + courseOneLaps() + "key:x\nkey:q\n"),
                     dir);
    runGame(first);  // registers player 1, sets the best and keeps its ghost
  }
  if (!std::filesystem::exists("lapo.ghosts/slot1-course1.ghost")) {
    state.SkipWithError("the first race kept no ghost");
  }
  RunSettings settings;
  settings.ghost = state.range(0) != 0;
  for (auto _ : state) {
    ScriptHost host(script, dir);
    if (runGame(host, {}, {}, settings).status != 0) {
      state.SkipWithError("the run did not end with the quit");
      break;
    }
  }
  std::filesystem::current_path(before);
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
}
BENCHMARK(BM_WholeRunWithGhost)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lapo
