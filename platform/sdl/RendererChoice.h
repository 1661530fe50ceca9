#pragma once
// Which of SDL's renderers draws the window. The accelerated one, unless its
// "GPU" is a rasteriser running on the CPU: there SDL's own software renderer,
// showing its frame without OpenGL, does the same drawing for a fraction of the
// cost. An option or BRINDLEWICK_RENDERER forces either.
#include <filesystem>
#include <optional>
#include <string_view>

namespace platform {

enum class RendererChoice { Automatic, Software, Accelerated };

// "auto", "software" or "accelerated"; nothing for any other name.
std::optional<RendererChoice> parseRendererChoice(std::string_view name);
// True for the GL_RENDERER strings of Mesa's CPU rasterisers (llvmpipe,
// softpipe, swrast).
bool isCpuRasteriser(std::string_view glRenderer);
// Whether `devices` (/dev) holds a GPU's device node: a DRM card or render
// node, or NVIDIA's own. Without one, OpenGL can only be a CPU rasteriser, so
// the window need not make (and load) an accelerated renderer to find out.
bool hasGpuDevice(const std::filesystem::path& devices = "/dev");

}  // namespace platform
