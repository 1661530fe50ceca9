#pragma once
// An emitter description, read from a plist dictionary. Keys (all optional):
//   textureFileName    string  image under the asset root (default: a soft white dot)
//   maxParticles       number  live particles at most (default 50)
//   duration           number  seconds of emission; -1 emits forever (default -1)
//   emissionRate       number  particles a second (default maxParticles / particleLifespan)
//   particleLifespan, particleLifespanVariance                  seconds
//   angle, angleVariance                                        degrees, 0 = right, 90 = up
//   speed, speedVariance                                        units a second
//   gravityx, gravityy                                          units a second²
//   sourcePositionVariancex, sourcePositionVariancey            units around the node's origin
//   startParticleSize, startParticleSizeVariance,
//   finishParticleSize, finishParticleSizeVariance              units (a particle is a square)
//   startColorRed/Green/Blue/Alpha, startColorVarianceRed/..., 0..1
//   finishColorRed/Green/Blue/Alpha, finishColorVarianceRed/...
//   rotationStart, rotationStartVariance, rotationEnd, rotationEndVariance   degrees
//   blendAdditive      bool    additive blending (sparkles) instead of alpha
// Particles live in the system's own space, so they move with it.
#include <optional>
#include <string>

#include "engine/assets/Plist.h"
#include "engine/core/Color.h"

namespace eng {

struct ParticleConfig {
  std::string textureFileName;
  int maxParticles = 50;
  double duration = -1;
  double emissionRate = -1;  // negative: maxParticles / particleLifespan
  double life = 1, lifeVar = 0;
  double angle = 90, angleVar = 0;
  double speed = 100, speedVar = 0;
  double gravityX = 0, gravityY = 0;
  double posVarX = 0, posVarY = 0;
  double startSize = 16, startSizeVar = 0, endSize = 16, endSizeVar = 0;
  Color4F startColor{1, 1, 1, 1}, startColorVar{0, 0, 0, 0};
  Color4F endColor{1, 1, 1, 0}, endColorVar{0, 0, 0, 0};
  double startSpin = 0, startSpinVar = 0, endSpin = 0, endSpinVar = 0;
  bool additive = false;

  // Values that are not finite numbers, or lie outside what the engine can draw, are
  // replaced (the default) or held to their range; their keys are listed in `refused`.
  static ParticleConfig fromPlist(const PlistValue& root, std::string* refused = nullptr);
};

}  // namespace eng
