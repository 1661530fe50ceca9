/*
 * Turns argv into a CommandLine by looking each argument up in one table of options, whose rows
 * carry the name, the value's placeholder, the help text and the function that checks and stores
 * the value. The same table prints the help, so a new row is parsed and documented together.
 * Parsing stops at the first problem and returns it in place of the options. The renderer is
 * settled in a separate step, because the environment variable may also name it and must pass the
 * same check.
 */
#include "app/CommandLine.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string_view>
#include <vector>

namespace app {
namespace {

// What a value-taking option does with its value: nothing (fine) or what was wrong.
using Apply = std::function<std::optional<std::string>(CommandLine&, const std::string&)>;

// One row of the table. `value` does two jobs: it is the placeholder the help prints, and its
// being null is what tells the parser that the option takes no value.
struct Option {
  const char* name;
  const char* value;  // null: a flag
  const char* help;
  Apply apply;  // for a flag, called with an empty value
};

// Makes the Apply for a plain string option from the member it fills. An empty value is refused,
// because an empty field means that the option was not given.
Apply text(std::string CommandLine::*field, const char* what) {
  return [field, what](CommandLine& c, const std::string& v) -> std::optional<std::string> {
    if (v.empty()) return std::string("expected ") + what + ", got an empty value";
    c.*field = v;
    return std::nullopt;
  };
}

Apply flag(bool CommandLine::*field) {
  return [field](CommandLine& c, const std::string&) -> std::optional<std::string> {
    c.*field = true;
    return std::nullopt;
  };
}

// Digits alone are let through, so signs and spaces are refused. The limit of ten characters keeps
// the number well inside 64 bits, so strtoull cannot overflow; 4294967296 has ten digits, passes
// that check and is refused by the comparison after it.
std::optional<std::string> parseSeed(CommandLine& c, const std::string& v) {
  const std::string expected = "expected a whole number from 0 to 4294967295, got \"" + v + "\"";
  if (v.empty() || v.size() > 10 || v.find_first_not_of("0123456789") != std::string::npos)
    return expected;
  const unsigned long long n = std::strtoull(v.c_str(), nullptr, 10);
  if (n > 0xFFFFFFFFull) return expected;
  c.seed = static_cast<std::uint32_t>(n);
  return std::nullopt;
}

// Takes the value if strtod uses up the whole text and the result lies in range: 1.5 and 1e3
// (1000) pass, while 1e stops after the 1 and is refused, as is -5 for its first character. The
// message spells out the upper bound, so it must change along with kMaxRunSeconds.
std::optional<std::string> parseSeconds(CommandLine& c, const std::string& v) {
  char* end = nullptr;
  // strtod sets errno on a range error but does not clear it on success, so an older ERANGE would
  // otherwise refuse a good number.
  errno = 0;
  const double s = std::strtod(v.c_str(), &end);
  // Decimal only, as a script's `wait`: strtod alone would take 0x10, inf and " 5".
  const bool decimal = !v.empty() &&
                       (std::isdigit(static_cast<unsigned char>(v.front())) || v.front() == '.') &&
                       v.find_first_not_of("0123456789.eE-") == std::string::npos;
  if (!decimal || end != v.c_str() + v.size() || errno == ERANGE || !std::isfinite(s) || s < 0 ||
      s > kMaxRunSeconds)
    return "expected seconds from 0 to 86400, got \"" + v + "\"";
  c.seconds = s;
  return std::nullopt;
}

// Shared by the option and the environment variable, so both accept the same names; kRendererNames
// must list the same three for the messages.
bool isRendererName(const std::string& v) {
  return v == "auto" || v == "software" || v == "accelerated";
}

constexpr const char* kRendererNames = "auto, software or accelerated";

std::optional<std::string> parseRenderer(CommandLine& c, const std::string& v) {
  if (!isRendererName(v)) return std::string("expected ") + kRendererNames + ", got \"" + v + "\"";
  c.renderer = v;
  return std::nullopt;
}

// Built on the first call and kept for the whole run, which lets findOption hand out pointers into
// it. The order of the rows is the order of the help.
const std::vector<Option>& options() {
  static const std::vector<Option> table = {
      {"--assets", "DIR", "the folder of the game's pictures and sounds",
       text(&CommandLine::assets, "a folder")},
      {"--scene", "NAME", "start at this scene instead of the title",
       text(&CommandLine::scene, "a scene name")},
      {"--seed", "N", "seed the game's random choices (0 to 4294967295)", parseSeed},
      {"--demo-ads", nullptr, "show stand-in adverts, so their whole flow can be seen",
       flag(&CommandLine::demoAds)},
      {"--language", "CODE",
       "speak this language (de, fr, es, pt_BR, pl...; en: English) instead of the system's",
       text(&CommandLine::language, "a language code")},
      {"--mute", nullptr, "play no sound", flag(&CommandLine::mute)},
      {"--fullscreen", nullptr, "fill the screen", flag(&CommandLine::fullscreen)},
      {"--renderer", "NAME",
       "auto (the GPU, or software where it runs on the CPU), software or accelerated",
       parseRenderer},
      {"--one-button", nullptr, "one switch or key plays the step the game shows (this run)",
       flag(&CommandLine::oneButton)},
      {"--larger-pointer", nullptr, "a larger pointer in the window (this run)",
       flag(&CommandLine::largerPointer)},
      {"--reduced-motion", nullptr,
       "calmer animation: smaller, slower pulses and fewer sparkles (this run)",
       flag(&CommandLine::reducedMotion)},
      {"--kiosk", nullptr,
       "classroom mode (this run): full screen, no store buttons, leaving asks the grown-ups' "
       "sum",
       flag(&CommandLine::kiosk)},
      {"--verbose", nullptr, "the whole log on standard error, not only reports of faults",
       flag(&CommandLine::verbose)},
      {"--headless", nullptr, "no window: a virtual clock, driven by a replay script",
       flag(&CommandLine::headless)},
      {"--replay", "FILE",
       "play this script (- reads standard input); without --headless it is watched",
       text(&CommandLine::replay, "a script file or -")},
      {"--trace", "OUT.jsonl", "write every event of a replay to this file",
       text(&CommandLine::trace, "a file")},
      {"--shots", "DIR", "where a replay's screenshots go", text(&CommandLine::shots, "a folder")},
      {"--seconds", "S", "run this long after the replay's script", parseSeconds},
      {"--help", nullptr, "show this help and exit", flag(&CommandLine::help)},
      {"--version", nullptr, "show the version and exit", flag(&CommandLine::version)},
  };
  return table;
}

// Null when no row has the name. -h is an alias handled here, so it has no line of its own in the
// help.
const Option* findOption(std::string_view name) {
  if (name == "-h") name = "--help";
  for (const Option& o : options())
    if (name == o.name) return &o;
  return nullptr;
}

}  // namespace

// The option's value was checked while parsing and is returned as it is. The variable is checked
// here, and an empty one counts as unset.
std::variant<std::string, CommandLineError> rendererName(const CommandLine& c,
                                                         const char* variable) {
  if (!c.renderer.empty()) return c.renderer;
  if (!variable || variable[0] == '\0') return std::string("auto");
  if (!isRendererName(variable))
    return CommandLineError{std::string(kRendererVariable) + ": expected " + kRendererNames +
                            ", got \"" + variable + "\""};
  return std::string(variable);
}

// Reads from argv[1], since argv[0] is the program. An option given twice keeps the later value,
// as the second apply overwrites the first.
std::variant<CommandLine, CommandLineError> parseCommandLine(int argc, const char* const* argv) {
  CommandLine c;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    std::string value;
    bool inlineValue = false;
    // Cuts at the first equals sign, so --assets=/a=b gives the value /a=b. A single-dash argument
    // is not cut.
    if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string::npos) {
      value = arg.substr(eq + 1);
      arg.resize(eq);
      inlineValue = true;
    }
    const Option* o = findOption(arg);
    if (!o)
      return CommandLineError{arg.starts_with("-") ? "unknown option " + arg
                                                   : "unexpected argument " + arg};
    // The next argument is taken as the value whatever it looks like, which is what lets `--replay
    // -` through.
    if (o->value && !inlineValue) {
      if (i + 1 >= argc) return CommandLineError{arg + " needs a value (" + o->value + ")"};
      value = argv[++i];
    } else if (!o->value && inlineValue) {
      return CommandLineError{arg + " takes no value"};
    }
    if (auto problem = o->apply(c, value)) return CommandLineError{arg + ": " + *problem};
  }
  // Help and version win over the check below, but a malformed argument has already been reported
  // by now.
  if (c.help || c.version) return c;
  // Options of a replay would otherwise be dropped without a word by the windowed game.
  if (!c.headless && c.replay.empty()) {
    // Names the first of the three that was given. A plain --seconds 0 equals the default and
    // passes.
    const char* replayOnly = !c.trace.empty()   ? "--trace"
                             : !c.shots.empty() ? "--shots"
                             : c.seconds > 0    ? "--seconds"
                                                : nullptr;
    if (replayOnly)
      return CommandLineError{std::string(replayOnly) + " needs --headless or --replay"};
  }
  return c;
}

std::string commandLineHelp() {
  std::string h =
      "usage: brindlewick [OPTION...]                              play in a window\n"
      "       brindlewick --headless [--replay FILE|-] [OPTION...]   play a script with no window\n"
      "       brindlewick --replay FILE [OPTION...]                  watch a script play in a "
      "window\n"
      "\noptions:\n";
  for (const Option& o : options()) {
    std::string left = std::string("  ") + o.name + (o.value ? std::string(" ") + o.value : "");
    // Pads the left column to 24 characters so the help texts line up: "  --seed N" has 10 and
    // gets 14 spaces. A longer one is followed by two spaces instead.
    if (left.size() < 24)
      left.resize(24, ' ');
    else
      left += "  ";
    h += left + o.help + "\n";
  }
  h += "\nThe assets are found beside the program (../share/brindlewick) unless --assets DIR or\n"
       "BRINDLEWICK_ASSETS says where; the settings are kept in\n"
       "$XDG_CONFIG_HOME/brindlewick/settings.ini; BRINDLEWICK_LOG=1 is --verbose;\n"
       "BRINDLEWICK_RENDERER=NAME is --renderer NAME (the option wins).\n"
       "\nexit status: 0 done, 1 the run failed (a message says why), 2 a bad command line or no "
       "assets\n";
  return h;
}

}  // namespace app
