// The controls table against the screens that read it: every screen is given every key a host
// can type, one at a time, and what it reacts to must be what the table lists for it, each key
// doing what its control is for; and the facts taken from the table agree with it.
#include "game/controls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/letters_read.h"
#include "headless/null_host.h"
#include "machine/keyboard.h"
#include "race/race_fixture.h"
#include "race/race_loop.h"
#include "race/race_rules.h"
#include "race/race_setup.h"
#include "race/results.h"
#include "roster/ghost_file.h"
#include "roster/roster_screens.h"

namespace lapo {
namespace {

using testing::InScratchDir;
using testing::StartedGameTest;

// Every key a host types while the game polls: the printable characters and the codes of
// Enter, Backspace, Escape, Tab, the arrows, Home, Insert and Delete.
std::vector<std::string> everyKey() {
  std::vector<std::string> keys;
  for (char c = ' '; c <= '~'; ++c) keys.emplace_back(1, c);
  for (const char code : {kEnterKey, kBackspaceKey, kEscapeKey, kTabKey, kRightKey, kLeftKey,
                          kUpKey, kDownKey, kHomeKey, kInsertKey, kDeleteKey}) {
    keys.emplace_back(1, code);
  }
  return keys;
}

// The key no screen took, and the line input a screen went on to.
struct PollsEnded {};
struct LineReached {};

// Serves one key, then ends the screen's polling: a screen that reacts to the key ends before.
class OneKeyHost : public NullHost {
 public:
  std::optional<std::string> key;
  std::optional<std::string> nextKey(InputMode mode, const Machine& /*machine*/) override {
    if (mode == InputMode::kLine) throw LineReached{};
    if (!key) throw PollsEnded{};
    return std::exchange(key, std::nullopt);
  }
};

// What a screen did with one key: nothing, an outcome, or on to the typed line.
struct Reaction {
  bool reacted = false;
  std::optional<Outcome> outcome;
};

template <typename RunScreen>
Reaction react(OneKeyHost& host, const std::string& key, RunScreen run) {
  host.key = key;
  try {
    return {true, run()};
  } catch (const PollsEnded&) {
    return {};
  } catch (const LineReached&) {
    return {true, std::nullopt};
  }
}

// The control of a screen's table that a key is for; none for a key the screen does not list.
std::optional<Action> controlFor(Screen screen, const std::string& key) {
  for (const Control& control : kControls) {
    if (screensHold(control.screens, screen) && isKeyOf(control.action, key)) return control.action;
  }
  for (const Control& control : kControls) {
    if (screensHold(control.screens, screen) && control.anyOtherKey) return control.action;
  }
  return std::nullopt;
}

class ScreenKeysTest : public StartedGameTest {
 protected:
  ScreenKeysTest() {
    game.state.slotNo = 1;
    game.state.playerSlot = 1;
    game.state.courseNo = 1;
  }

  // Each key on the screen, against the table: a key it does not list changes nothing, and a
  // listed one gives what its control is for.
  template <typename RunScreen>
  void expectReadsItsTable(Screen which, RunScreen run,
                           const std::function<std::optional<Outcome>(Action)>& outcomeOf) {
    probedGame.current = which;
    for (const std::string& key : everyKey()) {
      SCOPED_TRACE("key 0x" + std::to_string(static_cast<unsigned char>(key[0])));
      const Reaction reaction = react(probe, key, run);
      const std::optional<Action> action = controlFor(which, key);
      EXPECT_EQ(reaction.reacted, action.has_value()) << "the table lists it or not";
      if (action && reaction.reacted) {
        EXPECT_EQ(reaction.outcome, outcomeOf(*action));
      }
    }
  }

  InScratchDir dir;
  OneKeyHost probe;
  ScreenServices probed{probe};
  Game probedGame{probed};
};

TEST_F(ScreenKeysTest, PlayerSelectReadsTheTablesKeys) {
  expectReadsItsTable(
      Screen::kSelect, [&] { return selectPlayer(probedGame, records); },
      [](Action action) -> std::optional<Outcome> {
        if (action == Action::kQuit) return Outcome::kQuit;
        if (action == Action::kChoosePlayer) return Outcome::kPlayerChosen;
        return Outcome::kRegistration;  // "0", and every other key
      });
}

TEST_F(ScreenKeysTest, RegistrationReadsTheTablesKeys) {
  expectReadsItsTable(
      Screen::kRegister,
      [&] {
        records.close();  // the registration keeps it open while it waits
        return registerPlayer(probedGame, records);
      },
      [](Action action) -> std::optional<Outcome> {
        if (action == Action::kQuit) return Outcome::kQuit;
        return std::nullopt;  // the slot's digit: on to the name
      });
}

TEST_F(ScreenKeysTest, CourseSelectReadsTheTablesKeys) {
  expectReadsItsTable(
      Screen::kCourse, [&] { return chooseCourse(probedGame, records); },
      [](Action action) -> std::optional<Outcome> {
        return action == Action::kQuit ? Outcome::kQuit : Outcome::kCourseChosen;
      });
}

TEST_F(ScreenKeysTest, TheDriveScreenReadsTheTablesKeys) {
  probedGame.state.courseNo = 1;
  expectReadsItsTable(
      Screen::kDrive, [&] { return showDriveScreen(probedGame, images); },
      [](Action action) -> std::optional<Outcome> {
        return action == Action::kQuit ? Outcome::kQuit : Outcome::kRace;
      });
}

TEST_F(ScreenKeysTest, TheResultsGoOnAtAnyKey) {
  probedGame.state.playerSlot = 1;
  probedGame.state.courseNo = static_cast<float>(kPracticeCourse);  // no record to write
  expectReadsItsTable(
      Screen::kResults, [&] { return showResults(probedGame, records); },
      [](Action) -> std::optional<Outcome> { return Outcome::kRestart; });
}

// A race frame from the same start for every key: a key the race does not list leaves the frame
// as no key does; the steering turns the car, a gear sets its wait, the quit restarts.
TEST_F(ScreenKeysTest, TheRaceReadsTheTablesKeys) {
  game.state.courseNo = 1;
  host.keys = {"s"};
  ASSERT_EQ(showDriveScreen(game, images), Outcome::kRace);
  startRace(game);
  const Machine startMachine = screen.machine();
  const GameState startState = game.state;
  const auto frameWith = [&](const std::string& key) {
    screen.machine() = startMachine;
    game.state = startState;
    host.keys = {key};
    const std::optional<Outcome> outcome = raceFrame(game, images);
    return std::pair(outcome, game.state);
  };
  const GameState unmoved = frameWith("").second;
  for (const std::string& key : everyKey()) {
    SCOPED_TRACE("key 0x" + std::to_string(static_cast<unsigned char>(key[0])));
    const auto [outcome, after] = frameWith(key);
    const bool reacted = outcome.has_value() || after.Direction != unmoved.Direction ||
                         after.frameDelay != unmoved.frameDelay ||
                         after.gearCost != unmoved.gearCost;
    const std::optional<Action> action = controlFor(Screen::kRace, key);
    EXPECT_EQ(reacted, action.has_value()) << "the table lists it or not";
    if (!action) continue;
    switch (*action) {
      case Action::kQuit:
        EXPECT_EQ(outcome, Outcome::kRestart);
        break;
      case Action::kSteerLeft:
      case Action::kSteerRight:
        EXPECT_NE(after.Direction, unmoved.Direction);
        break;
      default:
        EXPECT_NE(after.frameDelay, unmoved.frameDelay) << "a gear sets its own wait";
        break;
    }
  }
}

// The facts other files take from the table.
TEST(ControlsTable, GivesTheFactsThatOthersTakeFromIt) {
  EXPECT_EQ(keysReadOn(Screen::kRace), "13sdfgq");
  EXPECT_EQ(keysReadOn(Screen::kStartUp), "");
  EXPECT_TRUE(takesAnyKey(Screen::kSelect));
  EXPECT_FALSE(takesAnyKey(Screen::kCourse));
  EXPECT_EQ(lettersReadOn(Screen::kDrive), "sq");
  EXPECT_EQ(lettersReadOn(Screen::kResults), "");
  for (const Gear& gear : kGearTable) {
    EXPECT_EQ(ghostPollByte(gear.key), gear.key[0]) << "a ghost keeps the gears";
  }
  EXPECT_EQ(ghostPollByte(keysOf(Action::kSteerLeft)), '1');
  EXPECT_EQ(ghostPollByte(keysOf(Action::kQuit)), kIdleKeyPoll) << "the quit ends the race";
  EXPECT_EQ(placeAmongKeys(Action::kChooseCourse, "4"), 4U);
  EXPECT_EQ(placeAmongKeys(Action::kChooseCourse, "5"), 0U);
  EXPECT_EQ(placeAmongKeys(Action::kChoosePlayer, "12"), 0U);
}

// Each control a player binds has one key, a name, and a button; no two share a name.
TEST(ControlsTable, EveryBindableControlHasOneKeyAndAButton) {
  std::vector<std::string_view> names;
  for (const Control& control : kControls) {
    if (control.name.empty()) continue;
    SCOPED_TRACE(std::string(control.name));
    EXPECT_EQ(control.keys.size(), 1U);
    EXPECT_FALSE(control.button.empty());
    EXPECT_FALSE(control.help.empty());
    EXPECT_EQ(std::count(names.begin(), names.end(), control.name), 0);
    names.push_back(control.name);
  }
  EXPECT_EQ(names.size(), 8U);
}

}  // namespace
}  // namespace lapo
