// Fuzzes the window's settings reader: any text is either settings within their bounds, which
// read back the same once written, or a refusal that says why.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "programs/window_settings_file.h"

namespace {

[[noreturn]] void fault(const char* what, const std::string& detail) {
  std::fprintf(stderr, "%s: %s\n", what, detail.c_str());
  std::abort();
}

void checkBounds(const lapo::WindowSettings& settings) {
  if (settings.scale < 0 || settings.scale > 16) fault("scale out of bounds", "");
  if (settings.width < 0 || settings.height < 0 || settings.width > 16384 ||
      settings.height > 16384) {
    fault("window size out of bounds", lapo::settingsText(settings));
  }
  if ((settings.width == 0) != (settings.height == 0)) fault("half a window size", "");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto settings = lapo::parseSettings(text, error);
  if (!settings) {
    if (error.empty()) fault("refused without a reason", std::string(text));
    return 0;
  }
  checkBounds(*settings);
  std::string again;
  const auto reread = lapo::parseSettings(lapo::settingsText(*settings), again);
  if (!reread || !(*reread == *settings)) fault("written settings read back otherwise", again);
  return 0;
}
