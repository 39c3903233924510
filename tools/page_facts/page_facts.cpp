// Writes page_facts.js, what the page's script shares with the game's hosts, from the hosts'
// own tables, so that each stands once: the key names and modifier bits, the page's event kinds,
// a held key's repeat, the beep and its level, the screen's size with its 4:3 picture, the
// gamepad's buttons by their names, and the game's controls (their keys and touch groups, for the
// touch keys and the Keys panel), and where the page keeps the game's files.
//   lapo_page_facts OUT.js
#include <array>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <utility>

#include "game/controls.h"
#include "hosts/host_facts.h"
#include "hosts/key_table.h"
#include "hosts/pad_buttons.h"
#include "hosts/picture_layout.h"
#include "machine/graphics_plane.h"
#include "roster/ghost_file.h"
#include "roster/ghost_store.h"
#include "roster/records_file.h"
#include "web/page_store.h"

namespace {

constexpr std::pair<const char*, lapo::PageEventKind> kEventKinds[] = {
    {"key", lapo::PageEventKind::kKey},
    {"text", lapo::PageEventKind::kText},
    {"composition", lapo::PageEventKind::kComposition},
    {"hidden", lapo::PageEventKind::kHidden},
    {"shown", lapo::PageEventKind::kShown},
    {"overlays", lapo::PageEventKind::kOverlays},
    {"padPressed", lapo::PageEventKind::kPadPressed},
    {"padReleased", lapo::PageEventKind::kPadReleased},
    {"padStick", lapo::PageEventKind::kPadStick},
    {"padGone", lapo::PageEventKind::kPadGone},
};

std::string member(const char* name, long long value) {
  return std::string("  ") + name + ": " + std::to_string(value) + ",\n";
}

constexpr std::pair<lapo::TouchGroup, const char*> kTouchGroups[] = {
    {lapo::TouchGroup::kNone, ""},         {lapo::TouchGroup::kSteering, "steering"},
    {lapo::TouchGroup::kGears, "gears"},   {lapo::TouchGroup::kQuit, "quit"},
    {lapo::TouchGroup::kDigits, "digits"},
};

// A JavaScript string of printable ASCII.
std::string quoted(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

const char* touchGroupName(lapo::TouchGroup group) {
  for (const auto& [each, name] : kTouchGroups) {
    if (each == group) return name;
  }
  return "";
}

// One object a control, in the table's order; `name` is empty for a control no binding takes.
std::string controls() {
  std::string text = "  controls: [\n";
  for (const lapo::Control& control : lapo::kControls) {
    text += "    { name: " + quoted(control.name) + ", label: " + quoted(control.label) +
            ", keys: " + quoted(control.keys) +
            ", touch: " + quoted(touchGroupName(control.touch)) +
            ", word: " + quoted(control.helpWord) + " },\n";
  }
  return text + "  ],\n";
}

// Each button the hosts know, by the name the bindings give it ("LeftShoulder": 7).
std::string padButtons() {
  std::string text = "  padButtons: {\n";
  for (int at = 0; at <= static_cast<int>(lapo::PadButton::kDpadRight); ++at) {
    text += "    " + std::string(lapo::padButtonName(static_cast<lapo::PadButton>(at))) + ": " +
            std::to_string(at) + ",\n";
  }
  return text + "  },\n";
}

// Where the page keeps the game's files, and what its panels know of them before the game reads
// them: the records' slots and length, the timed courses, the largest ghost file.
std::string storeFacts() {
  const auto path = [](const char* name, std::string_view folder, std::string_view file) {
    const std::string whole = std::string(folder) + (file.empty() ? "" : "/") + std::string(file);
    return std::string("  ") + name + ": " + quoted(std::string_view(whole)) + ",\n";
  };
  const std::string_view folder = lapo::kPageRecordsFolder;
  return path("recordsFolder", folder, "") + path("recordsFile", folder, lapo::kRecordsFileName) +
         path("ghostFolder", folder, lapo::kGhostFolder) +
         path("rivalsFolder", lapo::kPageRivalsFolder, "") +
         member("recordCount", lapo::kRecordCount) +
         member("recordLength", static_cast<long long>(lapo::kRecordLength)) +
         member("timedCourses", lapo::kTimedCourses) +
         member("largestGhostFile", static_cast<long long>(lapo::kMaxGhostFileBytes));
}

// A number with a fraction, in the shortest form that reads back as the same double.
std::string fractionMember(const char* name, double value) {
  std::array<char, 32> digits{};
  const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), value);
  return std::string("  ") + name + ": " + std::string(digits.data(), written.ptr) + ",\n";
}

template <typename Table>
std::string object(const char* name, const Table& table) {
  std::string text = std::string("  ") + name + ": {\n";
  for (const auto& [entry, value] : table) {
    text += std::string("    ") + entry + ": " + std::to_string(static_cast<int>(value)) + ",\n";
  }
  return text + "  },\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: lapo_page_facts OUT.js\n";
    return 2;
  }
  std::string text =
      "// Made by the build from the game's hosts (tools/page_facts): the facts the page shares "
      "with them.\nvar lapoFacts = {\n";
  text += member("screenWidth", lapo::kScreenWidth);
  text += member("screenHeight", lapo::kScreenHeight);
  text += member("aspectHeight", lapo::kAspectHeight);
  text += member("keyRepeatDelayMillis", static_cast<long long>(lapo::kKeyRepeatDelayMillis));
  text += member("keyRepeatMillis", static_cast<long long>(lapo::kKeyRepeatMillis));
  text += member("beepPitch", lapo::kBeepPitch);
  text += member("beepMillis", lapo::kBeepMillis);
  text += fractionMember("beepLevel", lapo::kBeepLevel);
  text += member("shiftHeld", lapo::kShiftHeld);
  text += member("ctrlHeld", lapo::kCtrlHeld);
  text += member("altHeld", lapo::kAltHeld);
  text += member("metaHeld", lapo::kMetaHeld);
  text += member("capsLockOn", lapo::kCapsLockOn);
  text += object("keys", lapo::kKeyNames);
  text += object("events", kEventKinds);
  text += padButtons();
  text += member("padStickReach", static_cast<long long>(lapo::kPageStickReach));
  text += controls();
  text += storeFacts();
  text += "};\n";
  std::ofstream out(argv[1], std::ios::binary);
  out << text;
  if (!out.flush()) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
