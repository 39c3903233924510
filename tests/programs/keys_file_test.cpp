// A keys file (--keys FILE): its bindings over the game's own, and a file that cannot be read
// or holds a binding that cannot be refused with its reason, before any game starts.
#include "programs/keys_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "machine/exits.h"
#include "programs/options.h"
#include "support/files.h"
#include "support/headless.h"

namespace lapo {
namespace {

using testing::readFile;
using testing::ScratchDir;

class KeysFileTest : public ::testing::Test {
 protected:
  std::string write(const std::string& text) {
    const std::string path = (dir.path() / "keys").string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  ScratchDir dir;
};

TEST_F(KeysFileTest, GivesItsBindingsOverTheGamesOwn) {
  std::string why;
  const auto bindings =
      loadKeysFile(write("# mine\nkey.steer-left = j\nbutton.quit=Y\nbutton.gear-4=none\n"), why);
  ASSERT_TRUE(bindings) << why;
  EXPECT_EQ(bindings->gameKeyOf('j'), '1');
  EXPECT_EQ(bindings->buttonKey(PadButton::kY), 'q');
  EXPECT_EQ(bindings->buttonKey(PadButton::kA), 's');
}

TEST_F(KeysFileTest, RefusesWhatItCannotTakeWithItsReason) {
  const std::string path = (dir.path() / "keys").string();
  const struct {
    const char* name;
    std::string text;  // none: no file
    std::string why;
  } cases[] = {
      {"missing", "", "the keys file \"" + path + "\" cannot be read"},
      {"clash", "key.steer-left=3\n",
       "the keys file \"" + path +
           "\" is refused: the key 3 would give both steer left and steer right"},
      {"unknown", "\nkey.steer=j\n",
       "the keys file \"" + path +
           "\" is refused: line 2: no control is named \"steer\" "
           "(steer-left, steer-right, gear-1, gear-2, gear-3, gear-4, start, quit)"},
      {"too long", std::string(5000, '#'), "the keys file \"" + path + "\" is too long"},
  };
  for (const auto& c : cases) {
    std::filesystem::remove(path);
    if (!c.text.empty()) write(c.text);
    std::string why;
    EXPECT_FALSE(loadKeysFile(path, why)) << c.name;
    EXPECT_EQ(why, c.why) << c.name;
  }
}

// The program says why and ends with the usage status, in a headless run and before it
// writes anything; --keys goes with both the window and a headless run.
TEST_F(KeysFileTest, TheProgramRefusesABrokenFileBeforeItPlays) {
  std::ofstream(dir.path() / "input.script") << "key:q\n";
  write("key.quit=s\n");
  EXPECT_EQ(
      testing::runLapo({"--headless", "--script", "input.script", "--keys", "keys"}, dir.path()),
      kExitUsage);
  EXPECT_EQ(readFile(dir.path() / "err.txt"),
            "lapo: the keys file \"keys\" is refused: the key s would give both gear 1 (Low) and "
            "quit, or restart\n");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "lapo.dat"));
  std::string error;
  const auto options = parseOptions({"--keys", "mine"}, error);
  ASSERT_TRUE(options) << error;
  EXPECT_EQ(options->keysFile, "mine");
  EXPECT_TRUE(windowOnlyOption(*options).empty());
  EXPECT_FALSE(parseOptions({"--keys"}, error));
  EXPECT_EQ(error, "--keys needs a value");
}

}  // namespace
}  // namespace lapo
