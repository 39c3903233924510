// Writes page_facts.js, what the page's script shares with the game's hosts, from the hosts'
// own tables, so that each stands once: the key names and modifier bits, the page's event kinds,
// a held key's repeat, the beep, the screen's size with its 4:3 picture, and the game's controls
// (their keys and touch groups, for the touch keys and the Keys panel).
//   lapo_page_facts OUT.js
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <utility>

#include "game/controls.h"
#include "hosts/host_facts.h"
#include "hosts/key_table.h"
#include "hosts/picture_layout.h"
#include "machine/graphics_plane.h"

namespace {

constexpr std::pair<const char*, lapo::PageEventKind> kEventKinds[] = {
    {"key", lapo::PageEventKind::kKey},
    {"text", lapo::PageEventKind::kText},
    {"composition", lapo::PageEventKind::kComposition},
    {"hidden", lapo::PageEventKind::kHidden},
    {"shown", lapo::PageEventKind::kShown},
    {"overlays", lapo::PageEventKind::kOverlays},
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
  text += member("shiftHeld", lapo::kShiftHeld);
  text += member("ctrlHeld", lapo::kCtrlHeld);
  text += member("altHeld", lapo::kAltHeld);
  text += member("metaHeld", lapo::kMetaHeld);
  text += member("capsLockOn", lapo::kCapsLockOn);
  text += object("keys", lapo::kKeyNames);
  text += object("events", kEventKinds);
  text += controls();
  text += "};\n";
  std::ofstream out(argv[1], std::ios::binary);
  out << text;
  if (!out.flush()) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
