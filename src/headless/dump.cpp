// Writing dump sets.
#include "headless/dump.h"

#include <fstream>
#include <stdexcept>
#include <vector>

#include "headless/png_writer.h"
#include "hosts/json.h"
#include "machine/charset.h"
#include "machine/compose.h"
#include "machine/utf8_path.h"

namespace lapo {

namespace {

void writeFile(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) throw std::runtime_error("cannot write the dump file " + utf8Text(path));
}

std::string planeAsPgm(const GraphicsPlane& plane) {
  std::string pgm =
      "P5\n" + std::to_string(kScreenWidth) + " " + std::to_string(kScreenHeight) + "\n15\n";
  pgm.append(reinterpret_cast<const char*>(plane.pixels().data()), plane.pixels().size());
  return pgm;
}

bool showsBlank(const TextCell& cell) {
  return cell.byte == ' ' || cell.byte == 0;
}

std::string paletteJson(const Palette& palette) {
  std::string json = "[";
  for (int colour = 0; colour < kColourCount; ++colour) {
    const PaletteEntry& entry = palette.entry(colour);
    if (colour > 0) json += ",";
    json += '[';
    json += std::to_string(entry.red);
    json += ',';
    json += std::to_string(entry.green);
    json += ',';
    json += std::to_string(entry.blue);
    json += ']';
  }
  return json + "]";
}

std::string machineJson(const Machine& machine) {
  std::string json = "{";
  const std::string program = hooksOf(machine).describe();
  if (!program.empty()) json += program + ",";
  json += "\"cursor\":{\"row\":" + std::to_string(machine.text.row()) +
          ",\"column\":" + std::to_string(machine.text.column()) + "}";
  json += ",\"textColour\":" + std::to_string(machine.text.colour());
  json += ",\"palette\":" + paletteJson(machine.palette);
  json += ",\"beeps\":" + std::to_string(machine.beeps);
  json += ",\"polls\":" + std::to_string(machine.polls);
  json += ",\"modelMicros\":" + jsonNumber(machine.clock.micros());
  return json + "}\n";
}

}  // namespace

std::string textLayerAsUtf8(const TextLayer& text) {
  std::string out;
  for (int row = 1; row <= kTextRows; ++row) {
    for (int column = 1; column <= kTextColumns; ++column) {
      const TextCell& cell = text.cell(row, column);
      if (cell.part == CellPart::kLead && column < kTextColumns) {
        const char pair[2] = {static_cast<char>(cell.byte),
                              static_cast<char>(text.cell(row, column + 1).byte)};
        out += fromShiftJis(std::string_view(pair, 2));
        ++column;
      } else if (cell.part != CellPart::kSingle || showsBlank(cell)) {
        out += ' ';
      } else {
        const char single = static_cast<char>(cell.byte);
        out += fromShiftJis(std::string_view(&single, 1));
      }
    }
    out += '\n';
  }
  return out;
}

std::string textColoursGrid(const TextLayer& text) {
  std::string out;
  for (int row = 1; row <= kTextRows; ++row) {
    for (int column = 1; column <= kTextColumns; ++column) {
      const TextCell& cell = text.cell(row, column);
      const bool shows = cell.part != CellPart::kSingle || !showsBlank(cell);
      out += shows ? static_cast<char>('0' + cell.colour) : '.';
    }
    out += '\n';
  }
  return out;
}

void writeDumpSet(const std::filesystem::path& dir, std::string_view name, const Machine& machine) {
  const std::string base = std::string(name);
  writeFile(dir / (base + ".pgm"), planeAsPgm(machine.plane));
  std::vector<std::uint32_t> rgb(kComposedPixels);
  const Picture screen(rgb.data(), kComposedPixels);
  composeScreen(machine.plane, machine.palette, machine.text, screen);
  hooksOf(machine).drawOverlays(screen);
  writePng(dir / (base + ".png"), screen);
  writeFile(dir / (base + ".txt"), textLayerAsUtf8(machine.text));
  writeFile(dir / (base + ".colours.txt"), textColoursGrid(machine.text));
  writeFile(dir / (base + ".json"), machineJson(machine));
}

}  // namespace lapo
