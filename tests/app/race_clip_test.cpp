// A race as a clip: decoded by giflib, every frame of the clip is what the headless dumps of the
// same race show at the same clock (a dump's picture composed at each of the clip's frame times,
// and dump sets written at some of them), to the pixel; with the car whole unless --flicker.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>

#include "app/ghost_check.h"
#include "app/race_clip.h"
#include "app/run_game.h"
#include "game/game.h"
#include "headless/dump.h"
#include "headless/null_host.h"
#include "headless/script_host.h"
#include "roster/ghost_file.h"
#include "support/gif_frames.h"
#include "support/headless.h"

namespace lapo {
namespace {

namespace fs = std::filesystem;
using testing::DecodedGif;
using testing::decodeGif;
using testing::goldenScript;
using testing::HeadlessRun;
using testing::ScratchDir;

const fs::path kGhostFile = fs::path(LAPO_TEST_DATA) / "ghosts" / "format1_course1.ghost";
// One clip frame in this many is also written as a dump set, and its PNG read back.
constexpr std::int64_t kDumpEvery = 97;

// Beside a race, looks at the screen at each of the clip's frame times as a dump composes it:
// what the last display frame by then in which the car stood whole showed (the last display
// frame at all with `flicker`), and counts the pixels in which the clip's picture differs.
class DumpWitness : public Host {
 public:
  DumpWitness(Host& keys, std::function<bool()> racing, const DecodedGif& gif, int fps,
              bool flicker, fs::path dumpDir)
      : keys_(keys), racing_(std::move(racing)), gif_(gif), fps_(fps), flicker_(flicker) {
    dumps_.dir = std::move(dumpDir);
    std::int64_t start = 0;
    for (const auto& frame : gif_.frames) {
      starts_.push_back(start);
      start += frame.delay;
    }
  }

  void displayFrame(const Machine& machine) override {
    keys_.displayFrame(machine);
    if (!racing_() || done_) {
      done_ = done_ || started_;
      return;
    }
    const std::int64_t deadline = machine.clock.lastFrameDeadline();
    const bool steady = flicker_ || !machine.moveUnderway;
    if (steady) {
      if (!started_) start_ = deadline;
      started_ = true;
      look(machine);
    }
    if (!started_) return;
    const std::int64_t since = deadline - start_;
    if (since * fps_ < next_ * kNanosPerSecond) return;
    const std::int64_t frame = since * fps_ / kNanosPerSecond;
    next_ = frame + 1;
    compare(frame, steady ? &machine : nullptr);
  }
  std::optional<std::string> nextKey(InputMode mode, const Machine& machine) override {
    return keys_.nextKey(mode, machine);
  }
  void beep() override {}

  std::int64_t compared = 0;   // clip frame times looked at
  std::int64_t differing = 0;  // pixels that differ from the clip's picture, at all of them
  std::int64_t dumpsRead = 0;  // dump sets written and read back
  std::int64_t dumpDiffering = 0;
  std::size_t framesShown() const { return framesShown_; }

 private:
  // What the screen shows now, as a dump composes it, over the picture.
  void look(const Machine& machine) {
    if (machine.changes == looked_ && !hooksOf(machine).drawsOverlays()) return;
    looked_ = machine.changes;
    const Picture picture(shown_.data(), kComposedPixels);
    composeScreen(machine.plane, machine.palette, machine.text, picture);
    hooksOf(machine).drawOverlays(picture);
  }

  // The screen at clip frame `frame`'s time against the clip's picture then; a dump set is
  // written of some, where the screen shows the machine as it stands (`machine`).
  void compare(std::int64_t frame, const Machine* machine) {
    const std::int64_t centis = clipFrameCentis(frame, fps_);
    while (framesShown_ < gif_.frames.size() && starts_[framesShown_] <= centis) {
      showFrame(gif_.frames[framesShown_++], clipPicture_, kScreenWidth);
    }
    ++compared;
    for (std::size_t i = 0; i < shown_.size(); ++i) differing += shown_[i] != clipPicture_[i];
    if (machine != nullptr && frame >= nextDump_) {
      nextDump_ = frame + kDumpEvery;
      const std::string name = "clip" + std::to_string(frame);
      writeDumpSet(dumps_.dir, name, *machine);
      const std::vector<std::uint32_t> png = dumps_.screen(name);
      ++dumpsRead;
      for (std::size_t i = 0; i < png.size(); ++i) dumpDiffering += png[i] != clipPicture_[i];
    }
  }

  Host& keys_;
  std::function<bool()> racing_;
  const DecodedGif& gif_;
  int fps_;
  bool flicker_;
  HeadlessRun dumps_;
  std::vector<std::int64_t> starts_;  // where each clip frame starts, in hundredths
  std::vector<std::uint32_t> clipPicture_ = std::vector<std::uint32_t>(kComposedPixels, 0);
  std::vector<std::uint32_t> shown_ = std::vector<std::uint32_t>(kComposedPixels, 0);
  std::uint64_t looked_ = 0;
  std::size_t framesShown_ = 0;
  std::int64_t nextDump_ = 0;
  bool started_ = false;
  bool done_ = false;
  std::int64_t start_ = 0;
  std::int64_t next_ = 0;
};

std::int64_t clipCentis(const DecodedGif& gif) {
  std::int64_t total = 0;
  for (const auto& frame : gif.frames) total += frame.delay;
  return total;
}

void expectTheClipIsWhatTheDumpsShow(const DumpWitness& witness, const DecodedGif& gif, int fps) {
  EXPECT_EQ(witness.framesShown(), gif.frames.size());
  EXPECT_EQ(witness.differing, 0) << "over " << witness.compared << " frame times";
  EXPECT_GT(witness.dumpsRead, 3);
  EXPECT_EQ(witness.dumpDiffering, 0);
  // Every frame time of the race was looked at: as many as the clip lasts, but its end's hold.
  const std::int64_t raced = (clipCentis(gif) - gif.frames.back().delay) * fps / 100;
  EXPECT_GE(witness.compared, raced);
  EXPECT_GE(gif.frames.back().delay, kClipEndHold);
}

struct ScriptCase {
  const char* name;
  const char* script;
  int fps;
  bool flicker;
};

class ScriptClips : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(ScriptClips, EveryFrameIsWhatTheHeadlessDumpsOfTheSameRaceShow) {
  const ScriptCase& c = GetParam();
  const ScratchDir clipRecords, witnessRecords, dumps;
  const ClipSettings settings{.fps = c.fps, .scale = 1, .flicker = c.flicker};
  const DecodedGif gif = decodeGif(
      scriptClip(parseScript(goldenScript(c.script)),
                 RunSettings{.recordsPath = clipRecords.path() / kRecordsFileName}, settings));
  ASSERT_EQ(gif.width, kScreenWidth);
  ASSERT_GT(gif.frames.size(), 100u);
  // The race of course 1 lasts 51.43 s on its clock: the clip is at least that long.
  EXPECT_GT(clipCentis(gif), 5000);

  ScriptHost keys(parseScript(goldenScript(c.script)), dumps.path());
  const Game* game = nullptr;
  DumpWitness witness(
      keys,
      [&game] {
        return game != nullptr &&
               (game->current == Screen::kRace || game->current == Screen::kResults);
      },
      gif, c.fps, c.flicker, dumps.path());
  runGame(witness, {}, {},
          RunSettings{.recordsPath = witnessRecords.path() / kRecordsFileName,
                      .seeGame = [&game](const Game& seen) { game = &seen; }});
  expectTheClipIsWhatTheDumpsShow(witness, gif, c.fps);
}

INSTANTIATE_TEST_SUITE_P(Golden, ScriptClips,
                         ::testing::Values(ScriptCase{"Course1At30", "course1", 30, false},
                                           ScriptCase{"Course1At25", "course1", 25, false},
                                           ScriptCase{"Course1At50Flickering", "course1", 50, true},
                                           ScriptCase{"Course3At30", "course3", 30, false}),
                         [](const auto& row) { return std::string(row.param.name); });

struct GhostCase {
  const char* name;
  bool withRival;
  bool flicker;
};

class GhostClips : public ::testing::TestWithParam<GhostCase> {};

TEST_P(GhostClips, EveryFrameIsWhatTheScreenOfTheGhostsRaceShows) {
  const GhostCase& c = GetParam();
  const std::vector<fs::path> rivals =
      c.withRival ? std::vector<fs::path>{kGhostFile} : std::vector<fs::path>{};
  const ClipSettings settings{.fps = 30, .scale = 1, .flicker = c.flicker};
  const DecodedGif gif = decodeGif(ghostClip(kGhostFile, rivals, {}, settings));
  ASSERT_GT(gif.frames.size(), 100u);

  std::string why;
  const auto ghost = decodeGhost(testing::readFile(kGhostFile), why);
  ASSERT_TRUE(ghost) << why;
  const ScratchDir dumps;
  NullHost nobody;
  DumpWitness witness(
      nobody, [] { return true; }, gif, 30, c.flicker, dumps.path());
  playGhostRace(witness, *ghost, rivals, {});
  expectTheClipIsWhatTheDumpsShow(witness, gif, 30);
}

INSTANTIATE_TEST_SUITE_P(Ghost, GhostClips,
                         ::testing::Values(GhostCase{"Alone", false, false},
                                           GhostCase{"WithARival", true, false},
                                           GhostCase{"Flickering", false, true}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(RaceClip, TheSteadyCarAndTheFlickeringOneAreDifferentClips) {
  const auto steady = ghostClip(kGhostFile, {}, {}, {.fps = 50, .scale = 1, .flicker = false});
  const auto flickering = ghostClip(kGhostFile, {}, {}, {.fps = 50, .scale = 1, .flicker = true});
  EXPECT_NE(steady, flickering);
}

TEST(RaceClip, AGhostThatDoesNotCheckIsRefusedWithTheChecksReason) {
  std::string why;
  GhostRecord ghost = *decodeGhost(testing::readFile(kGhostFile), why);
  ghost.polls.pop_back();  // the race no longer reaches its fourth crossing
  const ScratchDir dir;
  const fs::path file = dir.path() / "short.ghost";
  {
    std::ofstream out(file, std::ios::binary);
    out << encodeGhost(ghost);
  }
  const std::string reason = checkGhostFile(file).why;
  ASSERT_FALSE(reason.empty());
  try {
    ghostClip(file, {}, {}, {});
    FAIL() << "a ghost that does not check was filmed";
  } catch (const ClipRefused& refused) {
    EXPECT_NE(std::string(refused.what()).find(reason), std::string::npos) << refused.what();
  }
}

TEST(RaceClip, AScriptThatNeverRacesIsRefused) {
  const ScratchDir records;
  EXPECT_THROW(scriptClip(parseScript(goldenScript("startup")),
                          RunSettings{.recordsPath = records.path() / kRecordsFileName}, {}),
               ClipRefused);
}

// The race of course 1, then `resultsIdle` polls more on its results screen.
std::string clipWithResultsHeld(std::int64_t resultsIdle) {
  std::string script = goldenScript("course1");
  const auto results = script.find("key:x\n");  // the key that leaves the results
  script.insert(results, "idle:" + std::to_string(resultsIdle) + "\n");
  const ScratchDir records;
  return scriptClip(parseScript(script),
                    RunSettings{.recordsPath = records.path() / kRecordsFileName}, {});
}

TEST(RaceClip, TimeInWhichNothingChangesAddsNothingButItsDelay) {
  const std::string shortHold = clipWithResultsHeld(10);
  // Hours on the results screen: far longer than one GIF frame can stand.
  const std::string longHold = clipWithResultsHeld(200'000);
  const DecodedGif shortGif = decodeGif(shortHold), longGif = decodeGif(longHold);
  const std::int64_t held = clipCentis(longGif) - clipCentis(shortGif);
  EXPECT_GT(held, 60 * 60 * 100);
  // Only the frames that carry the wait on, each of a pixel as it was, and a few bytes each.
  const std::size_t carriers = static_cast<std::size_t>(held / kLongestGifDelay) + 1;
  EXPECT_LE(longGif.frames.size() - shortGif.frames.size(), carriers);
  EXPECT_LE(longHold.size() - shortHold.size(), carriers * 32);
  ASSERT_GE(longGif.frames.size(), shortGif.frames.size());
  for (std::size_t i = 0; i < shortGif.frames.size() - 1; ++i) {
    EXPECT_EQ(longGif.frames[i].pixels, shortGif.frames[i].pixels) << "frame " << i;
  }
}

}  // namespace
}  // namespace lapo
