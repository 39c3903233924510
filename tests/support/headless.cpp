// Running the headless program from tests.
#include "support/headless.h"

#include <png.h>
#ifdef _WIN32
#include <process.h>
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace lapo::testing {

namespace fs = std::filesystem;

namespace {

#ifdef _WIN32
// cmd.exe runs the command; the tests' paths hold no double quote.
std::string quoted(const std::string& text) {
  return '"' + text + '"';
}
constexpr char kChangeDir[] = "cd /d ";
constexpr char kNoDevice[] = "NUL";
int exitStatus(int raw) {
  return raw;
}
#else
std::string quoted(const std::string& text) {
  std::string out = "'";
  for (const char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}
constexpr char kChangeDir[] = "cd ";
constexpr char kNoDevice[] = "/dev/null";
int exitStatus(int raw) {
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}
#endif

}  // namespace

nlohmann::json HeadlessRun::json(const std::string& name) const {
  return nlohmann::json::parse(readFile(dir / (name + ".json")));
}

std::string HeadlessRun::text(const std::string& name) const {
  return readFile(dir / (name + ".txt"));
}

std::vector<std::string> HeadlessRun::textLines(const std::string& name) const {
  std::istringstream in(text(name));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string HeadlessRun::colours(const std::string& name) const {
  return readFile(dir / (name + ".colours.txt"));
}

std::vector<std::uint8_t> HeadlessRun::plane(const std::string& name) const {
  const std::string pgm = readFile(dir / (name + ".pgm"));
  const std::string header = "P5\n640 400\n15\n";
  if (pgm.compare(0, header.size(), header) != 0) throw std::runtime_error("bad PGM header");
  return std::vector<std::uint8_t>(pgm.begin() + static_cast<std::ptrdiff_t>(header.size()),
                                   pgm.end());
}

int HeadlessRun::pixel(const std::string& name, int x, int y) const {
  return plane(name).at(static_cast<std::size_t>(y * 640 + x));
}

std::vector<std::uint32_t> HeadlessRun::screen(const std::string& name) const {
  const std::string path = (dir / (name + ".png")).string();
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
    throw std::runtime_error("cannot read " + path + ": " + image.message);
  }
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) == 0) {
    throw std::runtime_error("cannot decode " + path + ": " + image.message);
  }
  std::vector<std::uint32_t> pixels(rgb.size() / 3);
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    pixels[i] = static_cast<std::uint32_t>(rgb[3 * i] << 16 | rgb[3 * i + 1] << 8 | rgb[3 * i + 2]);
  }
  return pixels;
}

std::vector<std::uint8_t> HeadlessRun::recordsFile() const {
  const std::string bytes = readFile(dir / "lapo.dat");
  return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

bool HeadlessRun::recordsFileExists() const {
  return fs::exists(dir / "lapo.dat");
}

HeadlessRun runHeadless(const std::string& script, const fs::path& dir,
                        const std::vector<std::string>& extraArgs,
                        const std::vector<std::string>& prefix) {
  const fs::path scriptPath = dir / "input.script";
  {
    std::ofstream out(scriptPath, std::ios::binary);
    out << script;
  }
  const fs::path errPath = dir / "stderr.txt";
  std::string command = kChangeDir + quoted(dir.string()) + " && ";
  for (const std::string& word : prefix) command += quoted(word) + " ";
  command += quoted(LAPO_BINARY) + " --headless --script " + quoted(scriptPath.string()) +
             " --dump-dir " + quoted(dir.string());
  for (const std::string& arg : extraArgs) command += " " + quoted(arg);
  command += std::string(" <") + kNoDevice + " >" + kNoDevice + " 2>" + quoted(errPath.string());
  const int raw = std::system(command.c_str());
  HeadlessRun run;
  run.dir = dir;
  run.status = exitStatus(raw);
  run.stderrText = fs::exists(errPath) ? readFile(errPath) : "";
  return run;
}

int runLapo(const std::vector<std::string>& args, const fs::path& dir) {
  std::string command = kChangeDir + quoted(dir.string()) + " && " + quoted(LAPO_BINARY);
  for (const std::string& arg : args) command += " " + quoted(arg);
  command += std::string(" <") + kNoDevice + " >" + quoted((dir / "out.txt").string()) + " 2>" +
             quoted((dir / "err.txt").string());
  return exitStatus(std::system(command.c_str()));
}

}  // namespace lapo::testing
