/*
 * Holds the window's frame and design sizes and maps points between them, plus one set of context
 * attributes shared by all views.
 */
#include "engine/scene/View.h"

namespace eng {
namespace {
GLContextAttrs& attrs() {
  static GLContextAttrs a;
  return a;
}
}  // namespace

View::View(std::string title, Size frameSize) : title_(std::move(title)), frameSize_(frameSize) {}

void View::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
  design_ = {width, height};
  policy_ = policy;
}

Vec2 View::convertToDesign(Vec2 viewPoint) const {
  if (frameSize_.width <= 0 || frameSize_.height <= 0) return viewPoint;
  // Each axis scales separately and y flips: with an 800 by 600 design in a 1600 by 1200 frame,
  // (400, 300) becomes (200, 450).
  return {viewPoint.x * design_.width / frameSize_.width,
          (frameSize_.height - viewPoint.y) * design_.height / frameSize_.height};
}

void View::setGLContextAttrs(const GLContextAttrs& a) {
  attrs() = a;
}
GLContextAttrs View::getGLContextAttrs() {
  return attrs();
}

}  // namespace eng
