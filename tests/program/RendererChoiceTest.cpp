// Which renderer the window asks for: the option, else the environment, else
// automatic; a CPU rasteriser recognised by its GL name.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <variant>

#include "app/CommandLine.h"
#include "platform/sdl/RendererChoice.h"

namespace {

// Checks the steps that lead to a renderer: finding a GPU's device node, settling on a name from
// the option and the variable, and telling a CPU rasteriser by its GL name. The name functions
// return a variant that holds either a result or a CommandLineError, so the tests assert which one
// is there before taking it out. This helper builds a command line with only the renderer set,
// where an empty string stands for no option.
app::CommandLine withRenderer(const char* name) {
  app::CommandLine c;
  c.renderer = name;
  return c;
}

// A GPU shows as a device node; without one only a CPU rasteriser is left.
TEST(RendererChoice, AGpuIsFoundByItsDeviceNode) {
  namespace fs = std::filesystem;
  struct Case {
    const char* name;
    std::vector<const char*> nodes;  // under the fake /dev
    bool gpu;
  };
  const Case cases[] = {
      {"nothing", {}, false},
      {"an empty dri folder", {"dri/"}, false},
      {"a render node", {"dri/renderD128"}, true},
      {"a card", {"dri/card0"}, true},
      {"only other devices", {"dri/by-path/", "null", "tty0"}, false},
      {"NVIDIA's own", {"nvidia0"}, true},
  };
  const fs::path root = fs::temp_directory_path() / ("bw-dev-" + std::to_string(::getpid()));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs an empty root: the card0 left by "a card" would otherwise make "only other
    // devices" look like a GPU.
    fs::remove_all(root);
    fs::create_directories(root);
    for (const std::string node : c.nodes) {
      // A trailing slash asks for a folder and anything else for a file: "dri/" stays an empty
      // folder, while "dri/card0" gets its parent folder first and then the file.
      if (node.ends_with('/')) {
        fs::create_directories(root / node);
      } else {
        fs::create_directories((root / node).parent_path());
        // An ordinary file stands in for the device node, which takes special rights to make, so
        // hasGpuDevice has to go by the path and not by the type of file.
        std::ofstream(root / node).put('\0');
      }
    }
    EXPECT_EQ(platform::hasGpuDevice(root), c.gpu);
  }
  fs::remove_all(root);
}

TEST(RendererChoice, TheOptionWinsThenTheVariableThenAutomatic) {
  struct Case {
    const char* option;  // "" for none
    const char* variable;
    const char* chosen;
  };
  const Case cases[] = {
      {"", nullptr, "auto"},
      {"", "", "auto"},
      {"", "software", "software"},
      {"", "accelerated", "accelerated"},
      {"accelerated", "software", "accelerated"},
      {"software", nullptr, "software"},
      // The option is what counts: a bad variable beside it does no harm.
      {"auto", "gpu", "auto"},
  };
  for (const Case& c : cases) {
    const auto named = app::rendererName(withRenderer(c.option), c.variable);
    ASSERT_TRUE(std::holds_alternative<std::string>(named)) << c.option << " / " << c.variable;
    EXPECT_EQ(std::get<std::string>(named), c.chosen);
    // Whatever name is chosen must also be one that parseRendererChoice knows, which keeps the two
    // functions agreed on the names.
    EXPECT_TRUE(platform::parseRendererChoice(std::get<std::string>(named)).has_value());
  }
}

TEST(RendererChoice, ABadNameIsNamedWithWhereItCameFrom) {
  const auto fromVariable = app::rendererName(app::CommandLine{}, "GPU");
  ASSERT_TRUE(std::holds_alternative<app::CommandLineError>(fromVariable));
  EXPECT_EQ(std::get<app::CommandLineError>(fromVariable).message,
            "BRINDLEWICK_RENDERER: expected auto, software or accelerated, got \"GPU\"");

  const char* argv[] = {"brindlewick", "--renderer", "opengl"};
  // The option's value is refused while the command line is parsed, whereas a bad variable is
  // refused in rendererName; the start of each message tells the two apart.
  const auto parsed = app::parseCommandLine(3, argv);
  ASSERT_TRUE(std::holds_alternative<app::CommandLineError>(parsed));
  EXPECT_EQ(std::get<app::CommandLineError>(parsed).message,
            "--renderer: expected auto, software or accelerated, got \"opengl\"");
  EXPECT_FALSE(platform::parseRendererChoice("Software").has_value());
}

TEST(RendererChoice, MesasCpuRasterisersAreKnownByTheirGlNames) {
  struct Case {
    const char* glRenderer;
    bool cpu;
  };
  // "LLVM" or "Mesa" in a name proves nothing: the Radeon's name contains LLVM 15.0.6 just as
  // llvmpipe's does, yet it is a GPU.
  const Case cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Software Rasterizer (swrast)", true},
      {"Mesa DRI Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
      {"NVIDIA GeForce GTX 1050/PCIe/SSE2", false},
      {"", false},  // not a GL renderer at all
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::isCpuRasteriser(c.glRenderer), c.cpu) << c.glRenderer;
}

}  // namespace
