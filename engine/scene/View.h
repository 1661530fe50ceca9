#pragma once
// The drawing surface's size and how the design area maps onto it.
#include <array>
#include <string>

#include "engine/core/DesignSize.h"
#include "engine/core/Geometry.h"

namespace eng {

enum class ResolutionPolicy { ExactFit = 0 };

// Red, green, blue, alpha, depth, stencil bits.
struct GLContextAttrs {
  int redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8, depthBits = 24, stencilBits = 8;
};

class View {
 public:
  explicit View(std::string title, Size frameSize = kDesignSize);
  virtual ~View() = default;

  const std::string& title() const { return title_; }
  // The surface in pixels.
  Size getFrameSize() const { return frameSize_; }
  void setFrameSize(Size s) { frameSize_ = s; }
  void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
  Size getDesignResolutionSize() const { return design_; }
  ResolutionPolicy getResolutionPolicy() const { return policy_; }
  // Exact fit: the whole design area is visible and stretched to the frame.
  Size getVisibleSize() const { return design_; }
  Vec2 getVisibleOrigin() const { return {0, 0}; }
  Vec2 convertToDesign(Vec2 viewPoint) const;

  static void setGLContextAttrs(const GLContextAttrs& attrs);
  static GLContextAttrs getGLContextAttrs();

 private:
  std::string title_;
  Size frameSize_;
  Size design_ = kDesignSize;
  ResolutionPolicy policy_ = ResolutionPolicy::ExactFit;
};

}  // namespace eng
