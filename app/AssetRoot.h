#pragma once
// Where the game's pictures and sounds are. The program can be moved: an
// installed binary finds them beside itself (../share/brindlewick), a build
// tree's binary in the build's asset folder; --assets and BRINDLEWICK_ASSETS
// override both.
#include <optional>
#include <string>

namespace app {

inline constexpr const char* kAssetsVariable = "BRINDLEWICK_ASSETS";
// Relative to the folder that holds the binary.
inline constexpr const char* kInstalledAssets = "../share/brindlewick";

struct AssetRootSources {
  std::string option;       // --assets, empty when not given
  std::string variable;     // BRINDLEWICK_ASSETS, empty when not set
  std::string binaryDir;    // the folder of the running binary, empty when unknown
  std::string buildAssets;  // the build tree's asset folder
};

struct AssetRoot {
  std::string path;   // the folder chosen, empty when none will do
  std::string error;  // why none will do: what was looked for, and where
};

// A folder holds the game's assets when its title picture is there. An
// explicit choice (option, then variable) that fails is an error, never
// quietly replaced by another folder.
AssetRoot findAssetRoot(const AssetRootSources& sources);

// The folder of the running binary (from /proc/self/exe), or empty.
std::string runningBinaryDir();

}  // namespace app
