// Reading the headless runner's scripts.
#include "headless/script.h"

#include <gtest/gtest.h>

namespace lapo {
namespace {

ScriptUnit key(std::string sjis) {
  return {ScriptUnit::Kind::kKey, std::move(sjis), 0};
}

TEST(Script, ItemsBecomeUnits) {
  const Script script = parseScript(
      "# a comment\n"
      "\n"
      "key:q\n"
      "key:{enter}\n"
      "key:{space}\n"
      "keys:ab\n"
      "line:  Taro  \n"
      "idle:3\n"
      "dump:first\n"
      "key:\xE7\x99\xBB\n");  // 登
  const Script expected = {
      key("q"),
      key("\r"),
      key(" "),
      key("a"),
      key("b"),
      key(" "),
      key(" "),
      key("T"),
      key("a"),
      key("r"),
      key("o"),
      key(" "),
      key(" "),
      key("\r"),
      {ScriptUnit::Kind::kIdle, "", 3},
      {ScriptUnit::Kind::kDump, "first", 0},
      key("\x93\x6f"),
  };
  EXPECT_EQ(script, expected);
}

TEST(Script, NamedKeysAndTheirScriptForm) {
  const Script script = parseScript("key:{backspace}\nkey:{escape}\nkey:{tab}\nline:\n");
  ASSERT_EQ(script.size(), 4u);
  EXPECT_EQ(script[0].text, "\x08");
  EXPECT_EQ(script[1].text, "\x1b");
  EXPECT_EQ(script[2].text, "\x09");
  EXPECT_EQ(script[3].text, "\r");
  EXPECT_EQ(scriptItemForKey("\r"), "key:{enter}");
  EXPECT_EQ(scriptItemForKey(" "), "key:{space}");
  EXPECT_EQ(scriptItemForKey("\x93\x6f"), "key:\xE7\x99\xBB");
}

// Every key the window can give that has no printable character has a name in the script
// form, so that a recording holds it on a line of its own and a replay gives it back.
TEST(Script, TheOldKeyboardsControlCodesAreNamedBothWays) {
  struct Named {
    const char* item;
    char code;
  };
  const Named cases[] = {
      {"key:{enter}", '\r'},    {"key:{backspace}", '\b'}, {"key:{escape}", '\x1b'},
      {"key:{tab}", '\t'},      {"key:{right}", '\x1c'},   {"key:{left}", '\x1d'},
      {"key:{up}", '\x1e'},     {"key:{down}", '\x1f'},    {"key:{home}", '\x0b'},
      {"key:{insert}", '\x12'}, {"key:{delete}", '\x7f'},  {"key:{space}", ' '},
  };
  for (const Named& c : cases) {
    const Script script = parseScript(std::string(c.item) + "\n");
    ASSERT_EQ(script.size(), 1u) << c.item;
    EXPECT_EQ(script[0].text, std::string(1, c.code)) << c.item;
    EXPECT_EQ(scriptItemForKey(std::string(1, c.code)), c.item);
  }
}

TEST(Script, BadItemsNameTheirLine) {
  const char* bad[] = {
      "key:q\nbogus:1\n",                // unknown item
      "key:q\nkey:ab\n",                 // two characters
      "key:q\nkey:{pageup}\n",           // a key with no name here
      "key:q\nkey:\n",                   // none
      "key:q\nidle:0\n",                 // idle from 1
      "key:q\nidle:x\n",                 // not a number
      "key:q\nkeys:\xF0\x9F\x98\x80\n",  // an emoji has no Shift-JIS form
      "key:q\ndump:../escape\n",         // a dump name is a plain file name
      "key:q\nno colon here\n",
  };
  for (const char* text : bad) {
    try {
      parseScript(text);
      ADD_FAILURE() << "accepted: " << text;
    } catch (const ScriptError& error) {
      EXPECT_NE(std::string(error.what()).find("line 2"), std::string::npos) << error.what();
    }
  }
}

}  // namespace
}  // namespace lapo
