// The settings reader: any bytes give settings and at most one problem, and
// what the writer makes of good settings reads back as the same settings.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/SettingsFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const app::SettingsRead read =
      app::readSettings(std::string_view(reinterpret_cast<const char*>(data), size));
  if (read.settings.volume < 0 || read.settings.volume > bridge::PlayerSettings::kMaxVolume)
    std::abort();
  if (read.problem.empty()) {
    const app::SettingsRead again = app::readSettings(app::writeSettings(read.settings));
    if (!again.problem.empty() || !(again.settings == read.settings)) std::abort();
  }
  return 0;
}
