/*
 * Reads a renderer's name from text and looks for two signs of OpenGL running on the CPU: the GL
 * renderer string and the absence of GPU device nodes.
 */
#include "platform/sdl/RendererChoice.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace platform {

std::optional<RendererChoice> parseRendererChoice(std::string_view name) {
  if (name == "auto") return RendererChoice::Automatic;
  if (name == "software") return RendererChoice::Software;
  if (name == "accelerated") return RendererChoice::Accelerated;
  return std::nullopt;
}

bool isCpuRasteriser(std::string_view glRenderer) {
  std::string lower(glRenderer);
  // Lowering the case lets a name match anywhere in the string, however it is written; unsigned
  // char keeps std::tolower() within its valid range.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const char* name : {"llvmpipe", "softpipe", "swrast"})
    if (lower.find(name) != std::string::npos) return true;
  return false;
}

bool hasGpuDevice(const std::filesystem::path& devices) {
#ifdef __linux__
  // With an error code, a missing or unreadable directory gives an empty loop instead of an
  // exception, and the answer is false.
  std::error_code e;
  if (std::filesystem::exists(devices / "nvidia0", e)) return true;
  for (const auto& entry : std::filesystem::directory_iterator(devices / "dri", e)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("card") || name.starts_with("renderD")) return true;
  }
  return false;
#else
  (void)devices;
  return true;  // elsewhere the GL name alone tells
#endif
}

}  // namespace platform
