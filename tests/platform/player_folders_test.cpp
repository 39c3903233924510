// The player's folders: on a desktop the XDG rules, the data folder and the settings folder each
// from its own variable or else from HOME; on Windows one folder for both.
#include "platform/player_folders.h"

#include <gtest/gtest.h>

namespace lapo {
namespace {

namespace fs = std::filesystem;

#ifndef _WIN32
TEST(PlayerFolders, FollowTheDesktopsRulesForEachFolder) {
  const struct {
    const char* dataHome;
    const char* configHome;
    const char* home;
    std::optional<fs::path> data;
    std::optional<fs::path> settings;
  } cases[] = {
      {"/x/data", "/x/conf", "/home/p", "/x/data/lapo", "/x/conf/lapo"},
      {nullptr, nullptr, "/home/p", "/home/p/.local/share/lapo", "/home/p/.config/lapo"},
      {"", "", "/home/p", "/home/p/.local/share/lapo", "/home/p/.config/lapo"},
      // A relative variable is to be ignored, as the desktop's rules say.
      {"data", "conf", "/home/p", "/home/p/.local/share/lapo", "/home/p/.config/lapo"},
      {"/x/data", nullptr, nullptr, "/x/data/lapo", std::nullopt},
      {nullptr, "/x/conf", "", std::nullopt, "/x/conf/lapo"},
      {nullptr, nullptr, nullptr, std::nullopt, std::nullopt},
      {"data", "conf", "home/p", std::nullopt, std::nullopt},
      // The names are the bytes of the environment, UTF-8 on every desktop that names folders
      // in Japanese.
      {nullptr, nullptr, "/home/花子 é", fs::path(u8"/home/花子 é/.local/share/lapo"),
       fs::path(u8"/home/花子 é/.config/lapo")},
  };
  for (const auto& c : cases) {
    const auto shown = [](const char* value) { return value ? value : "(none)"; };
    SCOPED_TRACE(std::string(shown(c.dataHome)) + " " + shown(c.configHome) + " " + shown(c.home));
    const PlayerFolders folders = desktopFolders(c.dataHome, c.configHome, c.home);
    EXPECT_EQ(folders.data, c.data);
    EXPECT_EQ(folders.settings, c.settings);
    EXPECT_EQ(folders.missing, c.data ? "" : "neither XDG_DATA_HOME nor HOME is set");
  }
}
#else
TEST(PlayerFolders, AreTheGamesFolderInTheRoamingApplicationData) {
  const PlayerFolders folders = playerFolders();
  ASSERT_TRUE(folders.data) << folders.missing;
  EXPECT_EQ(folders.settings, folders.data);
  EXPECT_EQ(folders.data->filename(), "LAPO");
  EXPECT_TRUE(folders.data->is_absolute());
}
#endif

}  // namespace
}  // namespace lapo
