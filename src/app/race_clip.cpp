// Playing a ghost's race where it is seen, and filming races as clips.
#include "app/race_clip.h"

#include <optional>
#include <utility>

#include "app/game_flow.h"
#include "app/ghost_check.h"
#include "app/ghost_show.h"
#include "app/rival_show.h"
#include "game/controls.h"
#include "headless/null_host.h"
#include "headless/script_host.h"
#include "machine/utf8_path.h"
#include "race/race_loop.h"
#include "race/race_setup.h"

namespace lapo {

namespace {

// Starts the race it is shown, out of sight: the start's key at every poll.
class StartKey : public Host {
 public:
  void displayFrame(const Machine& /*machine*/) override {}
  void beep() override {}
  std::optional<std::string> nextKey(InputMode /*mode*/, const Machine& /*machine*/) override {
    return std::string(keysOf(Action::kStart));
  }
};

// Types the ghost's keys into the race, one a poll, after the host it is shown on has had its
// poll: its pause and help work as in a race, and its "q" ends the race.
class GhostKeysShown : public Host {
 public:
  GhostKeysShown(Host& shownOn, const std::string& polls) : shownOn_(shownOn), polls_(polls) {}
  void displayFrame(const Machine& machine) override { shownOn_.displayFrame(machine); }
  void beep() override { shownOn_.beep(); }
  std::optional<std::string> nextKey(InputMode mode, const Machine& machine) override {
    const std::optional<std::string> live = shownOn_.nextKey(mode, machine);
    if (live && isKeyOf(Action::kQuit, *live)) throw QuitRequest{};
    if (next_ >= polls_.size()) return std::nullopt;
    return ghostPollKey(polls_[next_++]);
  }

 private:
  Host& shownOn_;
  const std::string& polls_;
  std::size_t next_ = 0;
};

// The whole screen and the state as "s" on the drive screen of `course` leaves them.
void startOutOfSight(int course, Machine& shown, GameState& state, ImageBank& images) {
  StartKey key;
  ScreenServices services(key);
  Game game(services);
  startUp(game, images);
  game.state.courseNo = static_cast<float>(course);
  game.current = Screen::kDrive;
  showDriveScreen(game, images);
  game.current = Screen::kRace;
  startRace(game);
  const Machine& machine = services.machine();
  shown.plane = machine.plane;
  shown.palette = machine.palette;
  shown.text = machine.text;
  ++shown.changes;
  state = game.state;
}

// The rivals over the watched race, each behind the ghost's car.
class RivalsOver : public ProgramHooks {
 public:
  RivalsOver(const Game& game, const ImageBank& images, const RivalShow& rivals)
      : game_(game), images_(images), rivals_(rivals) {}
  ComposedRows drawOverlays(Picture picture) const override {
    return rivals_.drawOver(game_, picture, playerCarInFront(game_, images_));
  }
  bool drawsOverlays() const override { return true; }

 private:
  const Game& game_;
  const ImageBank& images_;
  const RivalShow& rivals_;
};

}  // namespace

void playGhostRace(Host& host, const GhostRecord& ghost,
                   const std::vector<std::filesystem::path>& rivals, const RivalNotes& notes,
                   const std::function<void(const Machine&)>& afterRace) {
  GhostKeysShown keys(host, ghost.polls);
  ScreenServices services(keys);
  ImageBank images;
  Game game(services);
  startOutOfSight(ghost.course, services.machine(), game.state, images);
  game.current = Screen::kRace;
  std::optional<RivalShow> rivalShow;
  std::optional<RivalsOver> over;
  if (!rivals.empty()) {
    rivalShow.emplace(rivals, notes);
    rivalShow->raceStarted(game);
    over.emplace(game, images, *rivalShow);
    services.machine().program = &*over;
  }
  // A checked ghost's race ends with its last poll; one frame a poll at most.
  for (std::size_t frame = 0; frame < ghost.polls.size() && !raceFrame(game, images); ++frame) {
  }
  if (afterRace) afterRace(services.machine());
  services.machine().program = nullptr;
}

std::string ghostClip(const std::filesystem::path& file,
                      const std::vector<std::filesystem::path>& rivals, const RivalNotes& notes,
                      const ClipSettings& settings) {
  const GhostCheck check = checkGhostFile(file);
  if (!check.checked) throw ClipRefused(checkLine(utf8Text(file), check));
  NullHost nobody;
  ClipHost clip(
      nobody, [] { return true; }, settings.fps, settings.flicker);
  playGhostRace(clip, *check.ghost, rivals, notes,
                [&clip](const Machine& machine) { clip.end(machine); });
  return clip.encode(settings.scale);
}

std::string scriptClip(Script script, RunSettings run, const ClipSettings& settings) {
  std::erase_if(script,
                [](const ScriptUnit& unit) { return unit.kind == ScriptUnit::Kind::kDump; });
  ScriptHost keys(std::move(script), {});
  const Game* game = nullptr;
  run.seeGame = [&game](const Game& seen) { game = &seen; };
  const auto racing = [&game] {
    return game != nullptr && (game->current == Screen::kRace || game->current == Screen::kResults);
  };
  ClipHost clip(keys, racing, settings.fps, settings.flicker);
  const RunResult result = runGame(clip, {}, {}, run);
  if (!clip.started()) {
    throw ClipRefused(result.status == kExitFatal ? "the game failed before its race"
                                                  : "the script never starts a race");
  }
  return clip.encode(settings.scale);
}

}  // namespace lapo
