// The ghost files beside the records file: kept, replaced, found, refused and removed, and a
// ghost that cannot be written told in one line without a throw.
#include "roster/ghost_store.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/headless.h"

namespace lapo {
namespace {

namespace fs = std::filesystem;
using testing::ScratchDir;

GhostRecord ghostOf(int slot, int course, std::string polls = std::string("\0g\0\0", 4)) {
  return GhostRecord{
      slot, course, 4812.0F, std::move(polls), "TARO                ", {1604, 1604, 1604}, "0.1.0"};
}

int lineCount(const std::string& text) {
  int lines = 0;
  for (const char c : text) lines += c == '\n' ? 1 : 0;
  return lines;
}

class GhostStoreTest : public ::testing::Test {
 protected:
  ScratchDir dir;
  std::ostringstream warnings;
  GhostStore store{dir.path() / "lapo.ghosts", warnings};
};

TEST_F(GhostStoreTest, KeepsEachSlotAndCourseInItsOwnFileAndReplacesIt) {
  store.keep(ghostOf(3, 1));
  store.keep(ghostOf(3, 2, "gg"));
  store.keep(ghostOf(3, 1, "ff"));
  EXPECT_EQ(store.pathOf(3, 1), dir.path() / "lapo.ghosts" / "slot3-course1.ghost");
  EXPECT_TRUE(fs::exists(store.pathOf(3, 2)));
  EXPECT_FALSE(fs::exists(store.pathOf(3, 1).string() + ".new"));
  const auto first = store.load(3, 1);
  ASSERT_TRUE(first.has_value()) << warnings.str();
  EXPECT_EQ(first->polls, "ff");
  EXPECT_EQ(store.load(3, 2)->polls, "gg");
  EXPECT_EQ(warnings.str(), "");
}

TEST_F(GhostStoreTest, EachUnusableGhostIsIgnoredWithOneLine) {
  store.keep(ghostOf(5, 1));
  fs::copy_file(store.pathOf(5, 1), store.pathOf(6, 1));  // slot 5's ghost under slot 6's name
  fs::copy_file(store.pathOf(5, 1), store.pathOf(5, 2));  // course 1's under course 2's
  fs::create_directories(store.pathOf(7, 1));             // a folder where the file should be
  {
    const std::string whole = encodeGhost(ghostOf(8, 1));
    std::ofstream(store.pathOf(8, 1), std::ios::binary) << whole.substr(0, whole.size() - 3);
  }
  struct Case {
    int slot, course;
    std::string says;
  };
  const Case cases[] = {
      {4, 1, "no ghost for this race"},
      {6, 1, "belongs to another slot or course"},
      {5, 2, "belongs to another slot or course"},
      {7, 1, "no ghost for this race"},
      {8, 1, "cut short"},
  };
  for (const Case& c : cases) {
    warnings.str("");
    EXPECT_FALSE(store.load(c.slot, c.course).has_value()) << c.slot << "/" << c.course;
    EXPECT_EQ(lineCount(warnings.str()), 1) << warnings.str();
    EXPECT_NE(warnings.str().find(c.says), std::string::npos) << warnings.str();
    EXPECT_EQ(warnings.str().rfind("lapo: ", 0), 0U) << warnings.str();
  }
}

// A run tells what is wrong with a ghost once, not at every race; again only when it is
// something else, or once a ghost was kept or its slot registered anew.
TEST_F(GhostStoreTest, EachTroubleOfAGhostIsToldOnceInARun) {
  struct Step {
    const char* what;
    void (*act)(GhostStore& store);
    int slot, course;
    int lines;  // told by loading the ghost after `act`
  };
  const Step steps[] = {
      {"missing", [](GhostStore&) {}, 3, 1, 1},
      {"missing again", [](GhostStore&) {}, 3, 1, 0},
      {"another course", [](GhostStore&) {}, 3, 2, 1},
      {"another slot", [](GhostStore&) {}, 4, 1, 1},
      {"now cut short",
       [](GhostStore& s) {
         fs::create_directories(s.pathOf(3, 1).parent_path());
         std::ofstream(s.pathOf(3, 1), std::ios::binary)
             << encodeGhost(ghostOf(3, 1)).substr(0, 30);
       },
       3, 1, 1},
      {"cut short again", [](GhostStore&) {}, 3, 1, 0},
      {"kept, then cut short",
       [](GhostStore& s) {
         s.keep(ghostOf(3, 1));
         std::ofstream(s.pathOf(3, 1), std::ios::binary)
             << encodeGhost(ghostOf(3, 1)).substr(0, 30);
       },
       3, 1, 1},
      {"slot registered anew", [](GhostStore& s) { s.forget(4); }, 4, 1, 1},
      {"the other slot untouched", [](GhostStore& s) { s.forget(4); }, 3, 2, 0},
  };
  for (const Step& step : steps) {
    step.act(store);
    warnings.str("");
    EXPECT_FALSE(store.load(step.slot, step.course).has_value()) << step.what;
    EXPECT_EQ(lineCount(warnings.str()), step.lines) << step.what << ": " << warnings.str();
  }
}

// Where the ghost is raced always, a missing one is no news; a ghost that is there but unusable
// is still told.
TEST_F(GhostStoreTest, AMissingGhostIsToldOnlyWhereTheStoreIsAskedTo) {
  store.tellMissing(false);
  EXPECT_FALSE(store.load(3, 1).has_value());
  EXPECT_EQ(warnings.str(), "");
  fs::create_directories(store.pathOf(3, 1).parent_path());
  std::ofstream(store.pathOf(3, 1), std::ios::binary) << encodeGhost(ghostOf(3, 1)).substr(0, 30);
  EXPECT_FALSE(store.load(3, 1).has_value());
  EXPECT_EQ(lineCount(warnings.str()), 1) << warnings.str();
  EXPECT_NE(warnings.str().find("cut short"), std::string::npos) << warnings.str();
}

// A folder whose name holds control bytes is named with them escaped, in one line.
TEST(GhostStoreWarnings, ShowAPathsControlBytesEscaped) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows names no file with control characters";
#endif
  ScratchDir dir;
  std::ostringstream warnings;
  GhostStore store{dir.path() / "lapo\x1b[2J\nfake: checked", warnings};
  store.keep(ghostOf(3, 1));
  std::ofstream(store.pathOf(3, 1), std::ios::binary) << encodeGhost(ghostOf(3, 1)).substr(0, 30);
  EXPECT_FALSE(store.load(3, 1).has_value());
  const std::string shown = (dir.path() / "lapo\\x1b[2J\\x0afake: checked").string();
  EXPECT_EQ(warnings.str(), "lapo: the ghost " +
                                (fs::path(shown) / "slot3-course1.ghost").string() +
                                " is ignored: cut short\n");
}

TEST_F(GhostStoreTest, AGhostThatCannotBeWrittenIsToldAndLeavesNothingBehind) {
  std::ofstream(dir.path() / "lapo.ghosts") << "a file where the folder should be";
  store.keep(ghostOf(2, 3));
  EXPECT_EQ(lineCount(warnings.str()), 1) << warnings.str();
  EXPECT_NE(warnings.str().find("could not be kept"), std::string::npos) << warnings.str();
  EXPECT_TRUE(fs::is_regular_file(dir.path() / "lapo.ghosts"));
}

TEST_F(GhostStoreTest, ARaceTooLongForAGhostIsToldAndKeepsNone) {
  store.keep(ghostOf(1, 1, std::string(kMaxGhostPolls + 1, '\0')));
  EXPECT_EQ(lineCount(warnings.str()), 1) << warnings.str();
  EXPECT_NE(warnings.str().find("too long for a ghost"), std::string::npos) << warnings.str();
  EXPECT_FALSE(fs::exists(store.pathOf(1, 1)));
  store.keep(ghostOf(1, 1, std::string(kMaxGhostPolls, '\0')));  // the longest that fits
  EXPECT_TRUE(store.load(1, 1).has_value()) << warnings.str();
}

TEST_F(GhostStoreTest, AFailedWriteKeepsTheOldGhost) {
  store.keep(ghostOf(2, 3, "ss"));
  // The new file cannot be made: its name is taken by a folder with something in it.
  fs::create_directories(store.pathOf(2, 3).string() + ".new/inside");
  store.keep(ghostOf(2, 3, "gg"));
  EXPECT_EQ(lineCount(warnings.str()), 1) << warnings.str();
  const auto kept = store.load(2, 3);
  ASSERT_TRUE(kept.has_value());
  EXPECT_EQ(kept->polls, "ss");
}

TEST_F(GhostStoreTest, ForgettingASlotRemovesItsThreeGhostsAndNoOther) {
  for (int course = 1; course <= 3; ++course) {
    store.keep(ghostOf(4, course));
    store.keep(ghostOf(5, course));
  }
  store.forget(4);
  store.forget(9);  // nothing to remove: no warning
  for (int course = 1; course <= 3; ++course) {
    EXPECT_FALSE(fs::exists(store.pathOf(4, course))) << course;
    EXPECT_TRUE(fs::exists(store.pathOf(5, course))) << course;
  }
  EXPECT_EQ(warnings.str(), "");
}

}  // namespace
}  // namespace lapo
