#pragma once
// A 2D affine transform: x' = a·x + c·y + tx, y' = b·x + d·y + ty.
#include "engine/core/Geometry.h"

namespace eng {

struct Affine {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static constexpr Affine identity() { return {}; }
  static Affine translation(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
  static Affine scaling(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
  // Degrees; positive turns clockwise on screen (y up), as the game's angles do.
  static Affine rotation(float degrees);

  Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Affine inverse() const;
  // (this * o) applies o first, then this.
  Affine operator*(const Affine& o) const;
  // The axis-aligned box around r after the transform.
  Rect applyToRect(const Rect& r) const;
};

}  // namespace eng
