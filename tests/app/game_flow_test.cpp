// The game flow: the start-up screen, the order of the screens, restart and quit, run headless.
#include "app/game_flow.h"

#include <gtest/gtest.h>

#include "support/headless.h"

namespace lapo {
namespace {

using testing::runHeadless;
using testing::ScratchDir;

TEST(GameFlow, NextScreenFollowsTheScreenTable) {
  struct Case {
    Screen from;
    Outcome outcome;
    Screen next;
  };
  const Case cases[] = {
      {Screen::kSelect, Outcome::kQuit, Screen::kQuit},
      {Screen::kSelect, Outcome::kPlayerChosen, Screen::kCourse},
      {Screen::kSelect, Outcome::kRegistration, Screen::kRegister},
      {Screen::kRegister, Outcome::kQuit, Screen::kQuit},
      {Screen::kRegister, Outcome::kRegistered, Screen::kSelect},
      {Screen::kCourse, Outcome::kQuit, Screen::kQuit},
      {Screen::kCourse, Outcome::kCourseChosen, Screen::kDrive},
      {Screen::kDrive, Outcome::kQuit, Screen::kQuit},
      {Screen::kDrive, Outcome::kRace, Screen::kRace},
      {Screen::kRace, Outcome::kRestart, Screen::kStartUp},
      {Screen::kRace, Outcome::kFinished, Screen::kResults},
      {Screen::kResults, Outcome::kRestart, Screen::kStartUp},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(nextScreen(c.from, c.outcome), c.next)
        << static_cast<int>(c.from) << " / " << static_cast<int>(c.outcome);
  }
}

TEST(GameFlow, StartUpDrawsTheFrameAndQuitClearsTheScreen) {
  ScratchDir dir;
  const auto run = runHeadless("dump:first\nkey:q\n", dir.path());
  ASSERT_EQ(run.status, 0) << run.stderrText;

  const auto first = run.json("first");
  EXPECT_EQ(first["screen"], "select");
  EXPECT_EQ(first["state"]["Direction"], 3);
  EXPECT_EQ(first["state"]["frameDelay"], 500);
  EXPECT_EQ(first["state"]["clockTicks"], 0);
  EXPECT_EQ(first["palette"][0], nlohmann::json::parse("[0,0,1]"));
  EXPECT_EQ(first["palette"][15], nlohmann::json::parse("[0,0,4]"));
  EXPECT_EQ(first["palette"][6], nlohmann::json::parse("[15,15,0]"));

  struct Pixel {
    int x, y, colour;
  };
  const Pixel frame[] = {
      {1, 1, 6},      {639, 1, 6},   {1, 260, 6},   {639, 260, 6}, {320, 260, 6},
      {1, 265, 6},    {639, 399, 6}, {320, 399, 6}, {2, 266, 15},  {638, 398, 15},
      {320, 330, 15}, {0, 0, 0},     {0, 200, 0},   {320, 0, 0},   {320, 261, 0},
      {320, 264, 0},  {5, 262, 0},   {320, 130, 0}, {2, 2, 0},
  };
  for (const Pixel& p : frame) {
    EXPECT_EQ(run.pixel("first", p.x, p.y), p.colour) << p.x << "," << p.y;
  }

  const auto end = run.json("end");
  EXPECT_EQ(end["screen"], "quit");
  for (const std::uint8_t pixel : run.plane("end")) ASSERT_EQ(pixel, 0);
  for (const std::string& line : run.textLines("end")) EXPECT_EQ(line, std::string(80, ' '));
}

TEST(GameFlow, ARunOutScriptEndsWithStatus4AndAnEndDump) {
  ScratchDir dir;
  const auto run = runHeadless("idle:5\n", dir.path());
  EXPECT_EQ(run.status, 4);
  EXPECT_EQ(run.json("end")["polls"], 6);
  EXPECT_EQ(run.json("end")["screen"], "select");
}

TEST(GameFlow, ABadScriptIsRefusedWithItsLine) {
  ScratchDir dir;
  const auto run = runHeadless("key:q\n\nkey:qq\n", dir.path());
  EXPECT_NE(run.status, 0);
  EXPECT_NE(run.status, 4);
  EXPECT_NE(run.stderrText.find("line 3"), std::string::npos) << run.stderrText;
}

TEST(GameFlow, UpperCaseQNeverQuitsAMenu) {
  ScratchDir dir;
  // Q on player select leads to registration, where it does nothing; q then quits.
  const auto run = runHeadless("key:Q\nkey:Q\ndump:reg\nkey:q\n", dir.path());
  ASSERT_EQ(run.status, 0) << run.stderrText;
  EXPECT_EQ(run.json("reg")["screen"], "register");
}

}  // namespace
}  // namespace lapo
