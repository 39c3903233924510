// Measures the window's pacing for real: the game runs in a window (on a desktop or under
// Xvfb) with a driver at the keyboard; it reports, for each gear, race-clock seconds per wall
// second (crash penalties left out), the CPU share while a menu waits, while the race runs and
// while the results wait for a key, and the cost of a present. The run-up to the first crossing,
// before the crossing count is printed every frame, is measured on its own. A screen waiting for
// a key is measured once it has stood a second, and its CPU share is given with its spread: twice
// the standard error of its shares second by second.
//
// usage: lapo_pacing [SECONDS [WAIT_SECONDS]]   (seconds of each race measurement, 8 by default;
//        of each screen waiting for a key, SECONDS by default)

#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/game_flow.h"
#include "game/game.h"
#include "images/image_bank.h"
#include "roster/records_file.h"
#include "sdl/sdl_host.h"

namespace lapo {
namespace {

using WallClock = std::chrono::steady_clock;

double cpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
  };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// One moment of the run: what the real world and the game show.
struct Reading {
  WallClock::time_point wall;
  double cpu = 0;
  double model = 0;  // seconds of modelled time
  float clockTicks = 0;
  std::int64_t beeps = 0;
};

struct Phase {
  enum class Kind {
    kMenu,     // the player-select screen, waiting for a key
    kRunUp,    // the race from its start to the first crossing, in the start gear
    kGear,     // the race in one gear, for the measuring time
    kFinish,   // a new race of the practice course driven to its end by a script (not measured)
    kResults,  // the results screen, waiting for a key
  };
  Kind kind;
  std::string name;
  std::string gearKey;
};

struct Result {
  std::string name;
  double wall = 0;
  double cpuShare = 0;
  // Of a screen waiting for a key: twice the standard error of its shares second by second.
  double cpuSpread = 0;
  double clockPerWall = 0;   // race-clock seconds per wall second, crash penalties left out
  double clockPerModel = 0;  // the same per modelled second
  double wallPerModel = 0;   // how closely real time follows modelled time
  std::int64_t crashes = 0;
};

// Sits at the keyboard: walks the menus to the practice course and drives through the phases,
// reading the world before and after each.
class Driver : public Host {
 public:
  Driver(SdlHost& window, double raceSeconds, double waitSeconds)
      : window_(window), raceSeconds_(raceSeconds), waitSeconds_(waitSeconds) {}
  void attach(const Game& game) { game_ = &game; }

  void displayFrame(const Machine& machine) override { window_.displayFrame(machine); }
  void beep() override { window_.beep(); }
  void discardTypedKeys() override { window_.discardTypedKeys(); }

  std::optional<std::string> nextKey(InputMode mode, const Machine& machine) override {
    window_.nextKey(mode, machine);  // keeps the window's own keys flowing, and its quit
    if (next_ >= kPhases.size()) return "q";
    switch (game_->current) {
      case Screen::kSelect:
        return onSelect(machine);
      case Screen::kCourse:
        return "4";
      case Screen::kDrive:
        return "s";
      case Screen::kRace:
        return onRace(machine);
      case Screen::kResults:
        return onResults(machine);
      default:
        return std::nullopt;
    }
  }

  const std::vector<Result>& results() const { return results_; }

 private:
  using Kind = Phase::Kind;
  static constexpr double kSettleSeconds = 1.0;
  static inline const std::vector<Phase> kPhases = {
      {Kind::kMenu, "menu waiting", ""},
      {Kind::kRunUp, "race run-up", ""},
      {Kind::kGear, "race in Low (s)", "s"},
      {Kind::kGear, "race in 2 (d)", "d"},
      {Kind::kGear, "race in 3 (f)", "f"},
      {Kind::kGear, "race in Top (g)", "g"},
      {Kind::kFinish, "", ""},
      {Kind::kResults, "results waiting", ""},
  };

  // Three clean laps of the practice course from the start, as polls: "" is a poll with no key.
  static std::deque<std::string> practiceRace() {
    std::deque<std::string> polls;
    const auto idle = [&polls](int n) {
      polls.insert(polls.end(), static_cast<std::size_t>(n), "");
    };
    const auto turn = [&polls] { polls.insert(polls.end(), {"3", "3"}); };
    idle(65);
    for (int lap = 0; lap < 3; ++lap) {
      for (const int straight : {13, 19, 14, 19}) {
        idle(straight);
        turn();
      }
      idle(1);
    }
    return polls;
  }

  std::optional<std::string> onResults(const Machine& machine) {
    if (kPhases[next_].kind == Kind::kFinish) ++next_;
    if (kPhases[next_].kind != Kind::kResults) {
      measuring_ = false;  // the race ended under the measurement: take it again
      return "x";
    }
    if (!measuring_) return settled() ? begin(machine) : std::nullopt;
    const Reading to = read(machine);
    takeSlice(to);
    if (secondsSince(to) < waitSeconds_) return std::nullopt;
    end(to);
    return "x";
  }

  Reading read(const Machine& machine) const {
    return {WallClock::now(), cpuSeconds(), static_cast<double>(machine.clock.nanos()) / 1e9,
            game_->state.clockTicks, machine.beeps};
  }

  std::optional<std::string> onSelect(const Machine& machine) {
    if (kPhases[next_].kind != Kind::kMenu) return "1";
    if (!measuring_) return settled() ? begin(machine) : std::nullopt;
    const Reading to = read(machine);
    takeSlice(to);
    if (secondsSince(to) < waitSeconds_) return std::nullopt;
    end(to);
    return "1";
  }

  std::optional<std::string> onRace(const Machine& machine) {
    const Phase& phase = kPhases[next_];
    if (phase.kind == Kind::kMenu) return std::nullopt;
    if (phase.kind == Kind::kFinish) {
      // From the start of a new race: the one running is given up with "q".
      if (!scripted_) {
        if (game_->state.clockTicks != 0) return "q";
        script_ = practiceRace();
        scripted_ = true;
      }
      if (script_.empty()) return std::nullopt;
      std::string key = script_.front();
      script_.pop_front();
      return key.empty() ? std::nullopt : std::optional<std::string>(key);
    }
    if (!measuring_) {
      // The run-up is measured only from the race's very start.
      if (phase.kind == Kind::kRunUp && game_->state.lineCrossings != 0) return "q";
      begin(machine);
      return phase.gearKey.empty() ? std::nullopt : std::optional<std::string>(phase.gearKey);
    }
    const Reading to = read(machine);
    const bool over = phase.kind == Kind::kRunUp ? game_->state.lineCrossings != 0
                                                 : secondsSince(to) >= raceSeconds_;
    if (over) end(to);
    return std::nullopt;
  }

  // A screen waiting for a key is measured once it has stood for the settling time: the
  // presents of the screen just drawn are its drawing, not its waiting.
  bool settled() {
    const WallClock::time_point now = WallClock::now();
    if (!settling_) {
      settling_ = true;
      settleFrom_ = now;
    }
    if (std::chrono::duration<double>(now - settleFrom_).count() < kSettleSeconds) return false;
    settling_ = false;
    return true;
  }

  std::optional<std::string> begin(const Machine& machine) {
    measuring_ = true;
    from_ = read(machine);
    sliceFrom_ = from_;
    slices_.clear();
    return std::nullopt;
  }

  // The share of each whole second of a waiting screen, to tell how far the share may be off.
  void takeSlice(const Reading& to) {
    const double wall = std::chrono::duration<double>(to.wall - sliceFrom_.wall).count();
    if (wall < 1.0) return;
    slices_.push_back((to.cpu - sliceFrom_.cpu) / wall);
    sliceFrom_ = to;
  }

  double sliceSpread() const {
    if (slices_.size() < 2) return 0;
    double sum = 0;
    for (const double share : slices_) sum += share;
    const double mean = sum / static_cast<double>(slices_.size());
    double squares = 0;
    for (const double share : slices_) squares += (share - mean) * (share - mean);
    const double n = static_cast<double>(slices_.size());
    return 2 * std::sqrt(squares / (n - 1) / n);
  }

  double secondsSince(const Reading& to) const {
    return std::chrono::duration<double>(to.wall - from_.wall).count();
  }

  void end(const Reading& to) {
    const double wall = secondsSince(to);
    Result result{kPhases[next_].name, wall, (to.cpu - from_.cpu) / wall, sliceSpread()};
    result.crashes = to.beeps - from_.beeps;
    const double clock = (static_cast<double>(to.clockTicks - from_.clockTicks) -
                          200.0 * static_cast<double>(result.crashes)) /
                         100;
    const double model = to.model - from_.model;
    result.clockPerWall = clock / wall;
    result.clockPerModel = clock / model;
    result.wallPerModel = wall / model;
    results_.push_back(result);
    measuring_ = false;
    ++next_;
  }

  SdlHost& window_;
  double raceSeconds_;
  double waitSeconds_;
  bool settling_ = false;
  WallClock::time_point settleFrom_;
  Reading sliceFrom_;
  std::vector<double> slices_;
  const Game* game_ = nullptr;
  std::size_t next_ = 0;
  bool measuring_ = false;
  Reading from_;
  std::vector<Result> results_;
  std::deque<std::string> script_;
  bool scripted_ = false;
};

void report(const std::vector<Result>& results, const SdlHost& window) {
  std::printf("%-18s %7s %8s %11s %12s %11s %8s %8s\n", "phase", "wall s", "CPU %", "clock/wall",
              "clock/model", "wall/model", "crashes", "CPU +-");
  for (const Result& r : results) {
    const bool race = r.name.rfind("race", 0) == 0;
    std::printf("%-18s %7.2f %8.2f", r.name.c_str(), r.wall, 100 * r.cpuShare);
    if (race) {
      std::printf(" %11.3f %12.3f %11.3f %8lld\n", r.clockPerWall, r.clockPerModel, r.wallPerModel,
                  static_cast<long long>(r.crashes));
    } else {
      std::printf(" %11s %12s %11.3f %8s %8.2f\n", "-", "-", r.wallPerModel, "-",
                  100 * r.cpuSpread);
    }
  }
  const auto totals = window.presentTotals();
  if (totals.presents > 0) {
    std::printf("presents: %lld, %.3f ms each (compose, upload, draw, present)\n",
                static_cast<long long>(totals.presents),
                static_cast<double>(totals.nanos) / static_cast<double>(totals.presents) / 1e6);
  }
}

int run(double raceSeconds, double waitSeconds) {
  const auto scratch = std::filesystem::temp_directory_path() / "lapo-pacing";
  std::filesystem::create_directories(scratch);
  std::filesystem::current_path(scratch);
  std::filesystem::remove("lapo.dat");
  SdlHost window(WindowSettings{1, false, false});
  Driver driver(window, raceSeconds, waitSeconds);
  ScreenServices screen(driver);
  ImageBank images;
  RecordsFile records;
  Game game(screen);
  driver.attach(game);
  try {
    startGame(game, images, records);
  } catch (const ProgramExit&) {
  } catch (const QuitRequest&) {
    std::cerr << "lapo_pacing: stopped before the end\n";
  }
  report(driver.results(), window);
  return driver.results().size() == 7 ? 0 : 1;
}

}  // namespace
}  // namespace lapo

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 8.0;
  const double wait = argc > 2 ? std::atof(argv[2]) : seconds;
  try {
    return lapo::run(seconds > 0 ? seconds : 8.0, wait > 0 ? wait : 8.0);
  } catch (const std::exception& failure) {
    std::cerr << "lapo_pacing: " << failure.what() << '\n';
    return 1;
  }
}
