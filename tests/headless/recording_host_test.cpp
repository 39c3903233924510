// Recorded sessions: what the recorder writes, the replay's hand-over to the live keys, and a
// recorded game that replays to the same end, pixel for pixel.
#include "headless/recording_host.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "app/run_game.h"
#include "support/fake_host.h"
#include "support/headless.h"

namespace lapo {
namespace {

using testing::FakeHost;
using testing::readFile;
using testing::ScratchDir;

std::vector<std::string> linesOf(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(RecordingHost, WritesRunsOfEmptyPollsAsIdleAndKeysAsKeyItems) {
  ScratchDir dir;
  const auto path = dir.path() / "session.script";
  FakeHost inner;
  inner.keys = {"", "", "", "a", "", "\r", "Z", "\x82\xa0", " ", ""};
  Machine machine;
  {
    RecordingHost recorder(inner, path.string());
    for (int i = 0; i < 5; ++i) recorder.nextKey(InputMode::kPoll, machine);
    recorder.nextKey(InputMode::kLine, machine);
    recorder.nextKey(InputMode::kLine, machine);
    recorder.nextKey(InputMode::kPoll, machine);
    recorder.nextKey(InputMode::kPoll, machine);
    recorder.nextKey(InputMode::kPoll, machine);
    machine.polls = 9;
    machine.clock.advance(1'234'500);
    recorder.finish(machine);
  }
  const std::vector<std::string> expected = {
      "# keys of a session, for lapo --headless --script or lapo --replay",
      "idle:3",
      "key:a",
      "idle:1",
      "key:{enter}",
      "key:Z",
      "key:\xE3\x81\x82",  // hiragana a, back in UTF-8
      "key:{space}",
      "idle:1",
      "# end of the session: polls 9, modelMicros 1234.5",
  };
  EXPECT_EQ(linesOf(readFile(path)), expected);
  EXPECT_EQ(parseScript(readFile(path)).size(), 8u);
}

TEST(RecordingHost, RefusesAFileItCannotWrite) {
  FakeHost inner;
  EXPECT_THROW(RecordingHost(inner, "/nonexistent-dir/session.script"), FatalError);
}

TEST(ReplayHost, ServesTheScriptThenHandsOverToTheLiveKeysOnce) {
  FakeHost live;
  live.keys = {"b", "c"};
  int ends = 0;
  ReplayHost replay(parseScript("key:a\ndump:never\nidle:1\n"), live, [&ends] { ++ends; });
  Machine machine;
  EXPECT_EQ(replay.nextKey(InputMode::kPoll, machine), "a");
  EXPECT_EQ(replay.nextKey(InputMode::kPoll, machine), std::nullopt);
  EXPECT_FALSE(replay.scriptEnded());
  EXPECT_EQ(live.discards, 0);
  EXPECT_EQ(replay.nextKey(InputMode::kPoll, machine), "b");
  EXPECT_TRUE(replay.scriptEnded());
  EXPECT_EQ(live.discards, 1);  // what was typed during the replay is dropped
  EXPECT_EQ(replay.nextKey(InputMode::kPoll, machine), "c");
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(std::filesystem::exists("never.json"));
}

// A session that registers a player, drives a while, turns, changes gear, restarts from the
// race and quits from the registration screen.
constexpr char kSession[] = R"(idle:3
key:0
idle:5
key:1
line:Aya
idle:10
key:1
key:4
idle:2
key:s
idle:200
key:3
idle:40
key:g
dump:racing
idle:100
key:q
idle:4
key:Q
idle:2
key:q
)";

TEST(RecordedSession, ReplaysHeadlessToTheSameEndPixelForPixel) {
  ScratchDir played;
  const auto recording = played.path() / "session.script";
  {
    testing::InScratchDir inPlayed(played.path());
    ScriptHost scripted(parseScript(kSession), played.path());
    RecordingHost recorder(scripted, recording.string());
    const RunResult result = runGame(
        recorder, [&scripted](const Machine& machine) { scripted.writeDump("end", machine); });
    ASSERT_EQ(result.status, 0);
  }
  ScratchDir replayed;
  const auto replay = testing::runHeadless(readFile(recording), replayed.path());
  ASSERT_EQ(replay.status, 0) << replay.stderrText;

  const auto end = nlohmann::json::parse(readFile(played.path() / "end.json"));
  EXPECT_EQ(end["screen"], "quit");
  EXPECT_GT(end["polls"].get<int>(), 360);
  EXPECT_EQ(readFile(replayed.path() / "end.json"), readFile(played.path() / "end.json"));
  EXPECT_EQ(readFile(replayed.path() / "end.pgm"), readFile(played.path() / "end.pgm"));
  EXPECT_EQ(replay.recordsFile().size(), 128u);
  EXPECT_EQ(readFile(replayed.path() / "lapo.dat").substr(0, 3), "Aya");
  EXPECT_EQ(readFile(replayed.path() / "lapo.dat"), readFile(played.path() / "lapo.dat"));
  // The recording's last line names the end the replay reaches.
  const auto lines = linesOf(readFile(recording));
  EXPECT_EQ(lines.back(), "# end of the session: polls " + end["polls"].dump() + ", modelMicros " +
                              end["modelMicros"].dump());
}

}  // namespace
}  // namespace lapo
