// The window's settings file: its form both ways, the defaults and one warning for
// a file that holds anything else, and the command line over what was remembered.
#include "programs/window_settings_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>

#include "support/files.h"

namespace lapo {
namespace {

namespace fs = std::filesystem;

TEST(SettingsText, ReadsBackAsWritten) {
  const WindowSettings cases[] = {
      {},
      {.scale = 2, .width = 1280, .height = 800},
      {.fullscreen = true, .aspect = true, .width = 700, .height = 525},
      {.scale = 16, .aspect = true},
  };
  for (const WindowSettings& settings : cases) {
    std::string error;
    EXPECT_EQ(parseSettings(settingsText(settings), error), settings) << settingsText(settings);
  }
}

TEST(SettingsText, TakesCommentsBlankLinesSpacesAndWindowsLineEnds) {
  std::string error;
  const auto settings =
      parseSettings("# mine\r\n\r\n  scale = 3 \r\nfullscreen=yes\n\twidth=900\nheight=600", error);
  ASSERT_TRUE(settings) << error;
  EXPECT_EQ(*settings,
            (WindowSettings{.scale = 3, .fullscreen = true, .width = 900, .height = 600}));
}

TEST(SettingsText, RefusesNonsenseSayingWhere) {
  const struct {
    const char* text;
    const char* why;
  } cases[] = {
      {"scale=abc\n", "line 1"},
      {"scale=2\nscale=17\n", "line 2"},
      {"scale=-1\n", "line 1"},
      {"aspect=maybe\n", "line 1"},
      {"fullscreen=1\n", "line 1"},
      {"# fine\ncolour=red\n", "line 2"},
      {"just some words\n", "line 1"},
      {"width=\n", "line 1"},
      {"width=99999\nheight=400\n", "line 1"},
      {"\x7f"
       "ELF\x02\x01\n",
       "line 1"},
      {"width=640\n", "width and height go together"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(parseSettings(c.text, error)) << c.text;
    EXPECT_NE(error.find(c.why), std::string::npos) << c.text << ": " << error;
  }
}

class SettingsFileTest : public ::testing::Test {
 protected:
  SettingsFileTest() {
    folder = scratch.path() / "config";
    path = folder / "lapo" / "window";
  }
  void write(const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  static int lines(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  }

  lapo::testing::ScratchDir scratch;
  fs::path folder;
  fs::path path;
  std::ostringstream warnings;
};

TEST_F(SettingsFileTest, AMissingFileGivesTheDefaultsQuietly) {
  EXPECT_EQ(loadSettings(path, warnings), WindowSettings{});
  EXPECT_EQ(warnings.str(), "");
}

TEST_F(SettingsFileTest, WhatIsSavedIsWhatTheNextRunFinds) {
  const WindowSettings left{.scale = 2, .aspect = true, .width = 1400, .height = 1050};
  saveSettings(path, left, warnings);  // the folder is made
  EXPECT_EQ(loadSettings(path, warnings), left);
  EXPECT_EQ(warnings.str(), "");
  EXPECT_FALSE(fs::exists(path.string() + ".new"));
}

TEST_F(SettingsFileTest, AFileItCannotUseGivesTheDefaultsAndOneWarning) {
  const struct {
    const char* name;
    std::function<void()> make;
  } cases[] = {
      {"nonsense", [this] { write("scale=2\nthis is not a setting\n"); }},
      {"too long", [this] { write("# " + std::string(5000, 'x') + "\nscale=2\n"); }},
      {"a folder", [this] { fs::create_directories(path); }},
  };
  for (const auto& c : cases) {
    fs::remove_all(folder);
    c.make();
    warnings.str("");
    EXPECT_EQ(loadSettings(path, warnings), WindowSettings{}) << c.name;
    EXPECT_EQ(lines(warnings.str()), 1) << c.name << ": " << warnings.str();
    EXPECT_NE(warnings.str().find(path.string()), std::string::npos) << c.name;
  }
}

// The player's bindings are kept at the file's end and found again; a broken one costs the
// bindings alone: one warning naming the line, the game's own keys, the window as it was left.
TEST_F(SettingsFileTest, KeepsTheKeyBindingsAndABrokenOneGivesTheGamesOwn) {
  const WindowSettings left{.scale = 2, .width = 1280, .height = 800};
  saveSettings(path, left, warnings, "key.steer-left=j\nbutton.quit=LeftShoulder\n");
  std::string keys;
  EXPECT_EQ(loadSettings(path, warnings, &keys), left);
  EXPECT_EQ(keys, "key.steer-left=j\nbutton.quit=LeftShoulder\n");
  EXPECT_EQ(warnings.str(), "");
  const struct {
    const char* name;
    const char* text;
    const char* why;
  } cases[] = {
      {"a clash", "scale=2\nkey.steer-left=s\nwidth=1280\nheight=800\n",
       "the key s would give both steer left and gear 1 (Low)"},
      {"unknown", "scale=2\n\nkey.steer=j\nwidth=1280\nheight=800\n",
       "line 3: no control is named \"steer\""},
      {"no button", "scale=2\nbutton.quit=Z\nwidth=1280\nheight=800\n",
       "line 2: \"Z\" is no gamepad button"},
  };
  for (const auto& c : cases) {
    write(c.text);
    warnings.str("");
    keys = "left over";
    EXPECT_EQ(loadSettings(path, warnings, &keys), left) << c.name;
    EXPECT_EQ(keys, "") << c.name;
    EXPECT_EQ(lines(warnings.str()), 1) << c.name << ": " << warnings.str();
    EXPECT_NE(warnings.str().find(c.why), std::string::npos) << c.name << ": " << warnings.str();
    EXPECT_NE(warnings.str().find("the game's own keys"), std::string::npos) << c.name;
  }
}

TEST_F(SettingsFileTest, AFolderThatCannotBeMadeIsOneWarningAndNothingMore) {
  fs::create_directories(folder);
  std::ofstream(folder / "lapo") << "a file where the folder would go";
  saveSettings(path, WindowSettings{.scale = 2}, warnings);
  EXPECT_EQ(lines(warnings.str()), 1) << warnings.str();
  EXPECT_FALSE(fs::is_directory(folder / "lapo"));
}

// A player whose name is Japanese has a settings folder named so (%APPDATA% lies in the
// player's own folder on Windows): the file is kept there, found again, and named whole.
TEST_F(SettingsFileTest, AFolderNamedInJapaneseKeepsTheSettings) {
  const fs::path named = scratch.path() / fs::path(u8"ユーザー 名前 é") / "AppData" / "LAPO";
  const fs::path file = named / "window";
  const WindowSettings left{.scale = 3, .fullscreen = true};
  saveSettings(file, left, warnings, "key.steer-left=j\n");
  std::string keys;
  EXPECT_EQ(loadSettings(file, warnings, &keys), left);
  EXPECT_EQ(keys, "key.steer-left=j\n");
  EXPECT_EQ(warnings.str(), "");
  EXPECT_EQ(std::distance(fs::directory_iterator(named), fs::directory_iterator()), 1)
      << "the file was not written in place of its new copy";

  std::ofstream(file, std::ios::binary) << "nonsense\n";
  EXPECT_EQ(loadSettings(file, warnings), WindowSettings{});
  const std::u8string whole = file.u8string();
  EXPECT_NE(warnings.str().find(std::string(whole.begin(), whole.end())), std::string::npos)
      << warnings.str();
}

TEST(SettingsForRun, TheCommandLineWinsForItsRun) {
  const WindowSettings remembered{.scale = 2, .aspect = true, .width = 1300, .height = 820};
  const struct {
    std::vector<std::string> args;
    WindowSettings expected;
  } cases[] = {
      {{}, remembered},
      {{"--scale", "1"}, {.scale = 1, .aspect = true}},  // an asked-for scale gives the size
      {{"--fullscreen"},
       {.scale = 2, .fullscreen = true, .aspect = true, .width = 1300, .height = 820}},
      // The other look: a window made anew at the scale the 4:3 picture had in it.
      {{"--no-aspect"}, {.scale = 1}},
  };
  for (const auto& c : cases) {
    std::string error;
    const auto options = parseOptions(c.args, error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(settingsForRun(remembered, *options), c.expected)
        << (c.args.empty() ? "(none)" : c.args.front());
  }
  Options aspect;
  aspect.aspect = true;
  EXPECT_TRUE(settingsForRun(WindowSettings{}, aspect).aspect);
}

// A remembered window given the other look is made anew at the scale its picture had, which
// its size tells (whatever scale an older file gives with it), rather than keeping a size
// that the new shape fills only at a lower scale.
TEST(SettingsForRun, TheOtherLookKeepsThePicturesScale) {
  const struct {
    WindowSettings remembered;
    std::vector<std::string> args;
    WindowSettings expected;
  } cases[] = {
      {{.scale = 2, .width = 1280, .height = 800}, {"--aspect"}, {.scale = 2, .aspect = true}},
      {{.scale = 16, .width = 1300, .height = 820}, {"--aspect"}, {.scale = 2, .aspect = true}},
      {{.scale = 3, .aspect = true, .width = 1920, .height = 1440}, {"--no-aspect"}, {.scale = 3}},
      {{.fullscreen = true, .width = 640, .height = 400},
       {"--aspect"},
       {.scale = 1, .fullscreen = true, .aspect = true}},
      // The look it had: the size stays as it was left.
      {{.scale = 2, .aspect = true, .width = 1290, .height = 970},
       {"--aspect"},
       {.scale = 2, .aspect = true, .width = 1290, .height = 970}},
  };
  for (const auto& c : cases) {
    std::string error;
    const auto options = parseOptions(c.args, error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(settingsForRun(c.remembered, *options), c.expected)
        << c.remembered.width << " x " << c.remembered.height << " " << c.args.front();
  }
}

}  // namespace
}  // namespace lapo
