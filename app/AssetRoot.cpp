/*
 * Chooses the asset folder by testing candidates in a fixed order, taking one only when the title
 * picture is a regular file in it. The option, then the variable, is final when given: it is
 * accepted or reported as an error. The installed folder and the build's folder are then tried in
 * turn, and the error names those that failed.
 */
#include "app/AssetRoot.h"

#include <filesystem>
#include <system_error>

namespace app {
namespace {

namespace fs = std::filesystem;

// Every scene starts from the title, so its picture stands for the set.
constexpr const char* kMarker = "main page/bg.png";

bool holdsAssets(const std::string& folder) {
  // With an error code the check doesn't throw: a folder that is missing or can't be read counts
  // as holding no assets.
  std::error_code ec;
  return fs::is_regular_file(fs::path(folder) / kMarker, ec);
}

std::string why(const std::string& folder, const char* from) {
  return std::string("no game assets in ") + folder + " (" + from + "; looked for " + kMarker + ")";
}

}  // namespace

AssetRoot findAssetRoot(const AssetRootSources& sources) {
  if (!sources.option.empty()) {
    if (holdsAssets(sources.option)) return {sources.option, {}};
    return {{}, why(sources.option, "given with --assets")};
  }
  if (!sources.variable.empty()) {
    if (holdsAssets(sources.variable)) return {sources.variable, {}};
    return {{}, why(sources.variable, std::string(kAssetsVariable).append(" is set").c_str())};
  }
  std::string looked;
  if (!sources.binaryDir.empty()) {
    // A binary in /opt/game/bin gives /opt/game/share/brindlewick.
    const std::string installed =
        (fs::path(sources.binaryDir) / kInstalledAssets).lexically_normal().string();
    if (holdsAssets(installed)) return {installed, {}};
    looked = installed;
  }
  if (!sources.buildAssets.empty()) {
    if (holdsAssets(sources.buildAssets)) return {sources.buildAssets, {}};
    looked += (looked.empty() ? "" : " nor in ") + sources.buildAssets;
  }
  return {{},
          "no game assets in " + (looked.empty() ? std::string("any folder") : looked) +
              " (looked for " + kMarker + "; give the folder with --assets DIR or " +
              kAssetsVariable + ")"};
}

std::string runningBinaryDir() {
  std::error_code ec;
  // The link leads to the binary itself, so a start through a symlink still gives the binary's own
  // folder.
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return self.parent_path().string();
}

}  // namespace app
