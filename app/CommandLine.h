#pragma once
// The desktop program's command line: what each option sets, and one parse
// that either gives the options or says what was wrong with which argument.
// An option is one row of the table in CommandLine.cpp; --help lists them all.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "platform/headless/ReplayScript.h"

namespace app {

struct CommandLine {
  bool headless = false, demoAds = false, mute = false, fullscreen = false;
  bool oneButton = false, largerPointer = false, reducedMotion = false, verbose = false;
  bool kiosk = false;
  bool help = false, version = false;
  std::string replay, trace, shots, scene;
  std::string assets;    // empty: found as app/AssetRoot.h says
  std::string language;  // empty: the system's (app/Language.h)
  // "auto", "software" or "accelerated"; empty: BRINDLEWICK_RENDERER, else auto.
  std::string renderer;
  std::optional<std::uint32_t> seed;
  double seconds = 0;

  // A replay is watched in a window when it is given without --headless.
  bool watching() const { return !headless && !replay.empty(); }
};

struct CommandLineError {
  std::string message;  // names the argument and what was expected
};

// The longest --seconds a run may ask for: a day, far beyond any test, short
// of forever; a script's `wait` and `frames` have the same bound.
inline constexpr double kMaxRunSeconds = platform::kLongestRunSeconds;

// The environment variable that names the window's renderer when --renderer does not.
inline constexpr const char* kRendererVariable = "BRINDLEWICK_RENDERER";
// The renderer named by --renderer, else by the variable's value (null when
// unset), else "auto"; or what was wrong with the name and where it came from.
std::variant<std::string, CommandLineError> rendererName(const CommandLine& c,
                                                         const char* variable);

std::variant<CommandLine, CommandLineError> parseCommandLine(int argc, const char* const* argv);
// The --help text: the forms of the command and every option with what it does.
std::string commandLineHelp();

}  // namespace app
