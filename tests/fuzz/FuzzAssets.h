#pragma once
// Shared set-up of the fuzz targets: an empty asset root (so a fuzzed path
// names nothing), and the log kept quiet, since every input is a bad one.
#include <filesystem>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"

namespace fuzz {

inline void quietEngine() {
  static const bool done = [] {
    const auto root = std::filesystem::temp_directory_path() / "bw-fuzz-empty-root";
    std::filesystem::create_directories(root);
    eng::Assets::setRoot(root.string());
    eng::setLogSink([](std::string_view) {});
    return true;
  }();
  (void)done;
}

}  // namespace fuzz
