// Every option that names a file or a folder takes it in Japanese, with accents and blanks: the
// command line's UTF-8 reaches the file whole (on Windows through the wide calls, not the ANSI
// code page), and the messages name it as it was given.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "headless/recording_host.h"
#include "headless/script.h"
#include "machine/exits.h"
#include "programs/keys_file.h"
#include "programs/options.h"
#include "programs/records_place.h"
#include "support/fake_host.h"
#include "support/files.h"
#include "support/headless.h"

namespace lapo {
namespace {

namespace fs = std::filesystem;
using testing::readFile;
using testing::runLapo;
using testing::ScratchDir;

// The bytes of a name as the command line carries it.
std::string utf8(const fs::path& path) {
  const std::u8string text = path.u8string();
  return {text.begin(), text.end()};
}

// The path the option's field holds, or nothing when it holds none or several.
std::optional<fs::path> pathTaken(const Options& options, const OptionTarget& target) {
  if (const auto* one = std::get_if<fs::path Options::*>(&target)) return options.**one;
  if (const auto* many = std::get_if<std::vector<fs::path> Options::*>(&target)) {
    const auto& paths = options.**many;
    if (paths.size() == 1) return paths.front();
  }
  return std::nullopt;
}

TEST(PathOptions, EveryPathOptionTakesTheCommandLinesUtf8Whole) {
  struct Case {
    std::vector<std::string> before;  // what the option needs beside it
    std::string_view option;
  };
  const Case cases[] = {
      {{"--headless"}, "--script"},
      {{}, "--dump-dir"},
      {{}, "--record"},
      {{}, "--replay"},
      {{}, "--records-dir"},
      {{}, "--keys"},
      {{}, "--rival"},
      {{}, "--check-ghost"},
      {{}, "--watch"},
      {{"--from-ghost", "g"}, "--clip"},
      {{"--clip", "a.gif"}, "--from-ghost"},
      {{"--clip", "a.gif"}, "--from-script"},
  };
  // Made from char8_t, not from the narrow text the parser is given.
  const fs::path named = fs::path(u8"/ユーザー/花子 é/ファイル à 1.txt");
  std::set<std::string_view> tried;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.option));
    std::vector<std::string> args = c.before;
    args.insert(args.end(), {std::string(c.option), utf8(named)});
    std::string error;
    const auto options = parseOptions(args, error);
    ASSERT_TRUE(options) << error;
    const OptionRow* row = nullptr;
    for (const OptionRow& each : optionTable()) {
      if (each.name == c.option) row = &each;
    }
    ASSERT_NE(row, nullptr);
    const auto taken = pathTaken(*options, row->target);
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->native(), named.native());
    EXPECT_EQ(utf8(*taken), utf8(named));
    tried.insert(row->name);
  }
  for (const OptionRow& row : optionTable()) {
    const bool takesPaths = row.value == OptionValue::kPath || row.value == OptionValue::kPaths;
    EXPECT_EQ(tried.count(row.name), takesPaths ? 1U : 0U) << row.name;
  }
}

// --record and --replay belong to the window: the recorder and the replay's script are tried
// here, by the paths the options give them.
TEST(PathOptions, ARecordingNamedInJapaneseIsWrittenAndReplayedThere) {
  ScratchDir dir;
  const fs::path folder = dir.path() / fs::path(u8"録画 café");
  fs::create_directory(folder);
  const fs::path file = folder / fs::path(u8"試合 1.script");
  testing::FakeHost inner;
  inner.keys = {"a", "", "", "\r"};
  Machine machine;
  {
    RecordingHost recorder(inner, file);
    for (int i = 0; i < 4; ++i) recorder.nextKey(InputMode::kPoll, machine);
    recorder.finish(machine);
  }
  ASSERT_TRUE(fs::exists(file));
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
  EXPECT_EQ(loadScript(file), parseScript("key:a\nidle:2\nkey:{enter}\n"));

  const fs::path missing = dir.path() / fs::path(u8"無い フォルダ") / fs::path(u8"試合.script");
  try {
    RecordingHost recorder(inner, missing);
    ADD_FAILURE() << "a recording in a missing folder was taken";
  } catch (const FatalError& error) {
    EXPECT_EQ(std::string(error.what()), "cannot write the recording " + utf8(missing));
  }
  try {
    loadScript(missing);
    ADD_FAILURE() << "a missing script was read";
  } catch (const ScriptError& error) {
    EXPECT_EQ(std::string(error.what()), "cannot read the script " + utf8(missing));
  }
}

// The keys file and the records folder, called as the runners call them.
TEST(PathOptions, TheKeysFileAndTheRecordsFolderAreFoundByTheirJapaneseNames) {
  ScratchDir dir;
  const fs::path keys = dir.path() / fs::path(u8"キー é 1.txt");
  std::ofstream(keys, std::ios::binary) << "key.steer-left=j\n";
  std::string why;
  EXPECT_TRUE(loadKeysFile(keys, why)) << why;
  std::ofstream(keys, std::ios::binary) << "key.steer=j\n";
  EXPECT_FALSE(loadKeysFile(keys, why));
  // Refused for what it says, so it was read.
  EXPECT_EQ(why.rfind("the keys file \"" + utf8(keys) + "\" is refused: ", 0), 0U) << why;

  const fs::path records = dir.path() / fs::path(u8"記録 à") / fs::path(u8"深い フォルダ");
  const auto file = recordsPath(records, why);
  ASSERT_TRUE(file) << why;
  EXPECT_EQ(*file, records / "lapo.dat");
  EXPECT_TRUE(fs::is_directory(records));
}

#ifndef _WIN32
std::string utf8(const char8_t* text) {
  return reinterpret_cast<const char*>(text);
}

// The program itself, every path option of a headless run at once: the dumps, the records, the
// keys and the rival (checked at the start, told on stderr when it cannot be read) all found.
TEST(PathOptions, TheProgramTakesEveryPathOfAHeadlessRunNamedInJapanese) {
  ScratchDir dir;
  const std::string script = utf8(u8"台本 é.script");
  const std::string dumps = utf8(u8"ダンプ café 1");
  const std::string records = utf8(u8"記録 à/深い フォルダ");
  const std::string keys = utf8(u8"キー é.txt");
  const fs::path rival = dir.path() / fs::path(u8"ライバル é") / fs::path(u8"幽霊 1.ghost");
  std::ofstream(dir.path() / script) << "key:0\nkey:2\nline:Aya\nkey:q\n";
  fs::create_directory(dir.path() / dumps);
  std::ofstream(dir.path() / keys) << "key.steer-left=j\n";
  fs::create_directory(rival.parent_path());
  fs::copy_file(fs::path(LAPO_TEST_DATA) / "ghosts" / "format1_course1.ghost", rival);

  const int status = runLapo({"--headless", "--script", script, "--dump-dir", dumps,
                              "--records-dir", records, "--keys", keys, "--rival", utf8(rival)},
                             dir.path());
  EXPECT_EQ(status, 0);
  EXPECT_EQ(readFile(dir.path() / "err.txt"), "");
  EXPECT_TRUE(fs::exists(dir.path() / dumps / "end.txt"));
  EXPECT_FALSE(fs::exists(dir.path() / "end.txt"));
  const std::string saved = readFile(dir.path() / records / "lapo.dat");
  EXPECT_EQ(saved.substr(128, 3), "Aya");
}

TEST(PathOptions, TheProgramsMessagesNameTheJapanesePathsAsGiven) {
  ScratchDir dir;
  const std::string script = utf8(u8"台本 é.script");
  std::ofstream(dir.path() / script) << "key:q\n";
  const std::string badKeys = utf8(u8"キー é.txt");
  std::ofstream(dir.path() / badKeys) << "key.steer=j\n";
  const fs::path badRival = dir.path() / fs::path(u8"ライバル é.ghost");
  std::ofstream(badRival) << "not a ghost";
  const std::string taken = utf8(u8"記録 é");
  std::ofstream(dir.path() / taken) << "a file where the folder would go";
  const std::string whole = utf8(fs::canonical(dir.path()) / fs::path(u8"記録 é"));

  struct Case {
    std::vector<std::string> args;
    std::string told;  // the start of stderr
    int status;
  };
  const std::string run[] = {"--headless", "--script", script};
  const auto with = [&run](std::vector<std::string> more) {
    more.insert(more.begin(), std::begin(run), std::end(run));
    return more;
  };
  const Case cases[] = {
      {with({"--dump-dir", utf8(u8"ダンプ 無い")}),
       "lapo: the dump directory \"" + utf8(u8"ダンプ 無い") + "\" does not exist\n", kExitUsage},
      {{"--headless", "--script", utf8(u8"台本 無い.script")},
       "lapo: cannot read the script " + utf8(u8"台本 無い.script") + "\n",
       kExitUsage},
      {with({"--keys", badKeys}),
       "lapo: the keys file \"" + badKeys + "\" is refused: ", kExitUsage},
      {with({"--rival", utf8(badRival)}), "lapo: the rival " + utf8(badRival) + " is refused: ", 0},
      {with({"--records-dir", taken}), "lapo: cannot make the records directory " + whole + ": ",
       kExitFatal},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.told);
    EXPECT_EQ(runLapo(c.args, dir.path()), c.status);
    const std::string told = readFile(dir.path() / "err.txt");
    EXPECT_EQ(told.substr(0, c.told.size()), c.told);
  }
}

// --check-ghost with an absolute path in Japanese: the ghost is read and checked, and the line
// and the JSON name it as it was given.
TEST(PathOptions, TheGhostChecksTakeAnAbsoluteJapanesePath) {
  ScratchDir dir;
  const fs::path ghost = dir.path() / fs::path(u8"幽霊 é") / fs::path(u8"アリス 1.ghost");
  fs::create_directory(ghost.parent_path());
  fs::copy_file(fs::path(LAPO_TEST_DATA) / "ghosts" / "format1_course1.ghost", ghost);
  ASSERT_EQ(runLapo({"--check-ghost", utf8(ghost)}, dir.path()), 0)
      << readFile(dir.path() / "err.txt");
  EXPECT_EQ(
      readFile(dir.path() / "out.txt"),
      utf8(ghost) + ": course 1, player 3, laps 17.92 16.36 17.15, total 51.43 sec, checked\n");
  ASSERT_EQ(runLapo({"--check-ghost", utf8(ghost), "--json"}, dir.path()), 0);
  const auto json = nlohmann::json::parse(readFile(dir.path() / "out.txt"));
  ASSERT_EQ(json.size(), 1U);
  EXPECT_EQ(json[0]["file"], utf8(ghost));
  EXPECT_EQ(json[0]["checked"], true);
}
#endif

}  // namespace
}  // namespace lapo
