// The command line: what it takes, and the clear refusals of what it cannot.
#include "programs/options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/files.h"
#include "support/headless.h"

namespace lapo {
namespace {

TEST(Options, TakesTheWindowAndHeadlessOptions) {
  std::string error;
  const auto window =
      parseOptions({"--scale", "2", "--aspect", "--record", "game.script", "--verbose"}, error);
  ASSERT_TRUE(window) << error;
  EXPECT_EQ(window->scale, 2);
  EXPECT_TRUE(window->aspect);
  EXPECT_EQ(window->recordFile, "game.script");
  EXPECT_FALSE(window->headless);
  EXPECT_FALSE(window->noAspect);
  const auto plain = parseOptions({"--no-aspect"}, error);
  ASSERT_TRUE(plain) << error;
  EXPECT_TRUE(plain->noAspect);
  EXPECT_FALSE(plain->aspect);
  EXPECT_FALSE(window->ghost);
  EXPECT_TRUE(window->verbose);

  const auto headless =
      parseOptions({"--headless", "--script", "in.txt", "--dump-dir", "out", "--realtime"}, error);
  ASSERT_TRUE(headless) << error;
  EXPECT_TRUE(headless->headless);
  EXPECT_EQ(headless->script, "in.txt");
  EXPECT_EQ(headless->dumpDir, "out");
  EXPECT_TRUE(headless->realtime);
  EXPECT_FALSE(headless->ghost);

  // The ghost goes with both.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--ghost"},
        std::vector<std::string>{"--headless", "--ghost", "--script", "in.txt"}}) {
    const auto ghost = parseOptions(args, error);
    ASSERT_TRUE(ghost) << error;
    EXPECT_TRUE(ghost->ghost);
  }
  EXPECT_FALSE(headless->verbose);
  EXPECT_FALSE(headless->flicker);
  const auto flicker = parseOptions({"--flicker"}, error);
  ASSERT_TRUE(flicker) << error;
  EXPECT_TRUE(flicker->flicker);

  // Rivals, up to three, in the order given; the checks take every file after them.
  const auto rivals = parseOptions({"--rival", "a.ghost", "--ghost", "--rival", "b.ghost"}, error);
  ASSERT_TRUE(rivals) << error;
  EXPECT_EQ(rivals->rivals, (std::vector<std::filesystem::path>{"a.ghost", "b.ghost"}));
  const auto checks = parseOptions({"--check-ghost", "a.ghost", "--json", "b.ghost"}, error);
  ASSERT_TRUE(checks) << error;
  EXPECT_EQ(checks->ghostChecks, (std::vector<std::filesystem::path>{"a.ghost", "b.ghost"}));
  EXPECT_TRUE(checks->json);
}

TEST(Options, RefusesWhatItCannotTakeWithAReason) {
  struct Case {
    std::vector<std::string> args;
    const char* reason;
  };
  const Case cases[] = {
      {{"--bogus"}, "unknown option --bogus"},
      {{"--scale"}, "--scale needs a value"},
      {{"--scale", "0"}, "--scale takes"},
      {{"--scale", "2x"}, "--scale takes"},
      {{"--headless"}, "--headless needs --script"},
      {{"--script", "in.txt"}, "--script is for --headless"},
      {{"--headless", "--script", "in.txt", "--record", "r"}, "are for the window"},
      {{"--record", "a", "--replay", "b"}, "do not go together"},
      {{"--aspect", "--no-aspect"}, "--aspect and --no-aspect do not go together"},
      {{"--user-records", "--records-dir", "d"},
       "--records-dir and --user-records do not go together"},
      {{"--rival", "a", "--rival", "b", "--rival", "c", "--rival", "d"}, "at most 3 times"},
      {{"--rival"}, "--rival needs a value"},
      {{"--check-ghost"}, "--check-ghost needs a ghost file"},
      {{"--json"}, "--json is for --check-ghost"},
      {{"--check-ghost", "a", "--headless"}, "--check-ghost goes alone"},
      {{"a.ghost"}, "unknown option a.ghost"},
      // A headless run has no window: the window's options are refused, as the browser build's
      // runner refuses them.
      {{"--headless", "--script", "in.txt", "--flicker"},
       "--flicker is for the window, and a headless run has none"},
      {{"--headless", "--script", "in.txt", "--scale", "2"},
       "--scale is for the window, and a headless run has none"},
      {{"--aspect", "--headless", "--script", "in.txt"},
       "--aspect is for the window, and a headless run has none"},
      {{"--headless", "--script", "in.txt", "--no-aspect"},
       "--no-aspect is for the window, and a headless run has none"},
      {{"--headless", "--fullscreen", "--script", "in.txt"},
       "--fullscreen is for the window, and a headless run has none"},
      {{"--headless", "--script", "in.txt", "--verbose"},
       "--verbose is for the window, and a headless run has none"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(parseOptions(c.args, error)) << c.args.front();
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

TEST(Options, HelpAndVersionNeedNothingElse) {
  std::string error;
  const auto help = parseOptions({"--headless", "--help"}, error);
  ASSERT_TRUE(help);
  EXPECT_TRUE(help->help);
  EXPECT_NE(usageText().find("--replay FILE"), std::string::npos);
}

// A build with no window lists none of the window's options in its help, and refuses them.
TEST(Options, ABuildWithNoWindowLeavesTheWindowOut) {
  const std::string headless = usageText(false);
  for (const char* option : {"--scale", "--fullscreen", "--aspect", "--no-aspect", "--record FILE",
                             "--replay", "--verbose", "F11", "PNG"}) {
    EXPECT_EQ(headless.find(option), std::string::npos) << option;
    EXPECT_NE(usageText().find(option), std::string::npos) << option;
  }
  for (const char* option : {"--headless", "--script FILE", "--dump-dir", "--realtime", "--ghost",
                             "--records-dir", "--user-records", "--version"}) {
    EXPECT_NE(headless.find(option), std::string::npos) << option;
  }

  struct Case {
    std::vector<std::string> args;
    const char* windowOnly;
  };
  const Case cases[] = {
      {{"--headless", "--script", "in.txt", "--ghost", "--realtime"}, ""},
      {{"--ghost", "--rival", "a.ghost", "--records-dir", "d"}, ""},
      {{"--scale", "2"}, "--scale"},
      {{"--aspect"}, "--aspect"},
      {{"--verbose", "--flicker"}, "--flicker"},
      {{"--fullscreen"}, "--fullscreen"},
  };
  for (const Case& c : cases) {
    std::string error;
    const auto options = parseOptions(c.args, error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(windowOnlyOption(*options), c.windowOnly);
  }
}

// The one table is what --help lists, in either build, and what a headless run refuses.
TEST(Options, TheHelpListsTheTableAndAHeadlessRunRefusesItsWindowsOptions) {
  for (const OptionRow& row : optionTable()) {
    SCOPED_TRACE(std::string(row.name));
    std::string label = "\n  " + std::string(row.name);
    if (!row.valueName.empty()) label += " " + std::string(row.valueName);
    EXPECT_NE(usageText().find(label), std::string::npos);
    EXPECT_EQ(usageText(false).find(label) != std::string::npos, !row.windowOnly);
    std::vector<std::string> args{"--headless", "--script", "in.txt", std::string(row.name)};
    if (row.value == OptionValue::kNumber) args.push_back(std::to_string(row.highest));
    if (row.value == OptionValue::kPath) args.push_back("file");
    std::string error;
    const auto options = parseOptions(args, error);
    if (row.windowOnly) {
      EXPECT_FALSE(options);
      EXPECT_NE(error.find("for the window"), std::string::npos) << error;
    } else if (row.value == OptionValue::kNone && row.part == OptionPart::kHeadless) {
      EXPECT_TRUE(options) << error;
    }
  }
  std::string error;
  const auto shortHelp = parseOptions({"-h"}, error);
  ASSERT_TRUE(shortHelp) << error;
  EXPECT_TRUE(shortHelp->help);
  // --check-ghost given with nothing to check says so, --json or not.
  EXPECT_FALSE(parseOptions({"--check-ghost", "--json"}, error));
  EXPECT_EQ(error, "--check-ghost needs a ghost file");
}

// The program itself: a headless run given a window's option plays nothing, and says why.
TEST(Options, AHeadlessRunRefusesTheWindowsOptionsAndPlaysNothing) {
  testing::ScratchDir dir;
  std::ofstream(dir.path() / "in.script") << "key:q\n";
  for (const std::vector<std::string>& option :
       {std::vector<std::string>{"--flicker"}, std::vector<std::string>{"--scale", "2"}}) {
    std::vector<std::string> args{"--headless", "--script", "in.script"};
    args.insert(args.end(), option.begin(), option.end());
    EXPECT_EQ(testing::runLapo(args, dir.path()), 2) << option.front();
    EXPECT_EQ(testing::readFile(dir.path() / "err.txt"),
              "lapo: " + option.front() +
                  " is for the window, and a headless run has none\nTry 'lapo --help'.\n");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "end.json")) << option.front();
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "lapo.dat")) << option.front();
  }
}

}  // namespace
}  // namespace lapo
