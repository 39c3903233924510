// What the rivals note of themselves, as the page and the terminal both hear it: a refused file
// with the reason it was refused, and a rival of another course once for each course it sits
// out, each as a note of its own that every program words for its player.
#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/ghost_runs.h"
#include "app/rival_show.h"
#include "headless/null_host.h"
#include "roster/ghost_file.h"

namespace lapo {
namespace {

using testing::FirstRaceSuite;
using testing::readFile;
using testing::ScratchDir;
using Kind = RivalNote::Kind;

class RivalNoteSuite : public FirstRaceSuite {
 protected:
  // ALICE's ghost with one of its Top gear keys made third gear: its keys give another total.
  std::filesystem::path changedGhost() const {
    std::string why;
    GhostRecord changed = *decodeGhost(readFile(alicesGhost()), why);
    changed.polls[changed.polls.find('g')] = 'f';
    const std::filesystem::path path = dir.path() / "changed.ghost";
    std::ofstream(path, std::ios::binary) << encodeGhost(changed);
    return path;
  }

  ScratchDir dir;
  NullHost host;
  ScreenServices services{host};
  Game game{services};
  std::vector<RivalNote> notes;
  RivalNotes noting = [this](const RivalNote& note) { notes.push_back(note); };
};

TEST_F(RivalNoteSuite, ARefusedFileIsNotedWithItsReasonAndAGoodOneIsNot) {
  ASSERT_EQ(first->status, 0) << first->stderrText;
  const std::filesystem::path changed = changedGhost();
  const std::filesystem::path missing = dir.path() / "missing.ghost";
  const RivalShow rivals({changed, alicesGhost(), missing}, noting);
  const std::vector<RivalNote> expected = {
      {Kind::kRefused, changed.string(), "its keys give another total than it claims"},
      {Kind::kRefused, missing.string(), "No such file or directory"},
  };
  EXPECT_EQ(notes, expected);
}

TEST_F(RivalNoteSuite, ARivalOfAnotherCourseIsNotedOnceForEachCourseItSitsOut) {
  ASSERT_EQ(first->status, 0) << first->stderrText;
  RivalShow rivals({alicesGhost()}, noting);
  EXPECT_TRUE(notes.empty());
  for (const int course : {2, 2, 1, 3, 2, 1}) {
    game.state.courseNo = static_cast<float>(course);
    rivals.raceStarted(game);
  }
  const std::string file = alicesGhost().string();
  const std::vector<RivalNote> expected = {
      {Kind::kOtherCourse, file, "", 1, 2},
      {Kind::kOtherCourse, file, "", 1, 3},
  };
  EXPECT_EQ(notes, expected);
}

TEST_F(RivalNoteSuite, AListenerThatFailsStopsNeitherTheRivalsNorTheRace) {
  ASSERT_EQ(first->status, 0) << first->stderrText;
  int heard = 0;
  const RivalNotes failing = [&heard](const RivalNote&) {
    ++heard;
    throw std::runtime_error("nowhere to tell it");
  };
  RivalShow rivals({dir.path() / "missing.ghost", alicesGhost()}, failing);
  game.state.courseNo = 2;
  ASSERT_NO_THROW(rivals.raceStarted(game));
  EXPECT_EQ(heard, 2);
  // The good rival still races on its own course.
  game.state.courseNo = 1;
  game.current = Screen::kRace;
  rivals.raceStarted(game);
  const auto places = rivals.shown(game);
  ASSERT_EQ(places.size(), 2U);
  EXPECT_FALSE(places[0].has_value());
  EXPECT_TRUE(places[1].has_value());
}

// The words each program gives a note: the terminal names the file, the page its link.
TEST(RivalNoteWords, EachKindInThePlayersWords) {
  struct Case {
    RivalNote note;
    const char* rival;
    const char* words;
  };
  const Case cases[] = {
      {{Kind::kRefused, "a.ghost", "it is no ghost"},
       "the rival a.ghost",
       "the rival a.ghost is refused: it is no ghost"},
      {{Kind::kOtherCourse, "a.ghost", "", 3, 1},
       "The rival of the link",
       "The rival of the link drove course 3: it does not race on course 1"},
      {{Kind::kOtherCourse, "a.ghost", "", 1, 2},
       "the rival a.ghost",
       "the rival a.ghost drove course 1: it does not race on course 2"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rivalNoteWords(c.note, c.rival), c.words);
  }
}

}  // namespace
}  // namespace lapo
