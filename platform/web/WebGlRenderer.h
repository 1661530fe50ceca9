#pragma once
// The engine's draw list in WebGL (GLES2 through emscripten): textured
// triangles with the desktop renderer's blending, filtering and clear colour,
// so the browser shows the picture the desktop shows.
#include <GLES2/gl2.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/DesignSize.h"
#include "engine/render/Renderer.h"

namespace platform {

// Makes the page canvas's WebGL context current, creating it on first use.
// False (with a log line) when the browser gives none.
bool makeWebGlContextCurrent();

class WebGlRenderer : public eng::Renderer {
 public:
  // Needs a current context (makeWebGlContextCurrent).
  WebGlRenderer();
  ~WebGlRenderer() override;
  WebGlRenderer(const WebGlRenderer&) = delete;
  WebGlRenderer& operator=(const WebGlRenderer&) = delete;

  // Where the picture goes in the bound framebuffer (pixels, origin bottom
  // left); the rest of the framebuffer is cleared to the bars' colour.
  void setOutput(int surfaceWidth, int surfaceHeight, int x, int y, int width, int height);

  void render(const eng::DrawList& list, eng::Size designSize) override;
  // Draws over the frame without clearing it (the host's windows).
  void renderOver(const eng::DrawList& list, eng::Size designSize);

  static constexpr eng::Color4B kClearColor{40, 40, 40, 255};  // the desktop's
  static constexpr eng::Color4B kBarColor{0, 0, 0, 255};

 private:
  struct Resident {
    GLuint texture = 0;
    std::uint64_t lastUsedFrame = 0;
  };
  GLuint textureFor(const eng::Texture* texture);
  void drawBatches(const eng::DrawList& list, eng::Size designSize);
  // The linked program, checked (and its uniform found) on first use.
  void useProgram();
  void evictUnused();

  GLuint program_ = 0;
  GLuint vertexBuffer_ = 0;
  GLuint indexBuffer_ = 0;
  GLuint white_ = 0;
  GLint scaleUniform_ = -1;
  bool linked_ = false;
  // The canvas starts as large as the design area, drawn whole.
  static constexpr int kStartW = static_cast<int>(eng::kDesignSize.width);
  static constexpr int kStartH = static_cast<int>(eng::kDesignSize.height);
  int surfaceW_ = kStartW, surfaceH_ = kStartH, outX_ = 0, outY_ = 0, outW_ = kStartW,
      outH_ = kStartH;
  std::uint64_t frame_ = 0;
  std::unordered_map<std::uint64_t, Resident> resident_;
};

}  // namespace platform
