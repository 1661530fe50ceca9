/*
 * Does the matrix work behind Affine: it builds, chains, inverts and applies transforms whose
 * third row is taken as 0, 0, 1.
 */
#include "engine/core/Affine.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace eng {

Affine Affine::rotation(float degrees) {
  const double r = static_cast<double>(degrees) * std::numbers::pi / 180.0;
  const auto c = static_cast<float>(std::cos(r));
  const auto s = static_cast<float>(std::sin(r));
  // y is up, so a clockwise turn on screen maps (1, 0) to (cos, −sin).
  return {c, -s, s, c, 0, 0};
}

Affine Affine::operator*(const Affine& o) const {
  return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
          b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

Affine Affine::inverse() const {
  const float det = a * d - b * c;
  // A transform that flattens the plane, such as a scale of 0, has no inverse; identity stands in
  // so that nothing is divided by zero.
  if (det == 0) return identity();
  const float inv = 1.0f / det;
  return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

Rect Affine::applyToRect(const Rect& r) const {
  const Vec2 p[4] = {apply({r.minX(), r.minY()}), apply({r.maxX(), r.minY()}),
                     apply({r.maxX(), r.maxY()}), apply({r.minX(), r.maxY()})};
  // A turned rectangle is no longer axis-aligned, so the extremes of all four corners are needed.
  // Starting from p[0] works for negative coordinates too.
  float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
  for (const Vec2& q : p) {
    minX = std::min(minX, q.x);
    maxX = std::max(maxX, q.x);
    minY = std::min(minY, q.y);
    maxY = std::max(maxY, q.y);
  }
  return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace eng
