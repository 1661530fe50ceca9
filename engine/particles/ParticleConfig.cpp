#include "engine/particles/ParticleConfig.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
// Far beyond any effect we ship, small enough that float arithmetic on them stays finite.
constexpr double kMaxMagnitude = 1e5;
}  // namespace

ParticleConfig ParticleConfig::fromPlist(const PlistValue& root, std::string* refused) {
  ParticleConfig c;
  // A value that is not a finite number keeps the default; a finite one is held to its range.
  // Either way the key is named, so the loader can say what was wrong with the file.
  auto num = [&](const char* key, double fallback, double lo = -kMaxMagnitude,
                 double hi = kMaxMagnitude) {
    const PlistValue* v = root.find(key);
    if (!v) return fallback;
    const double x = v->number(fallback);
    if (std::isfinite(x) && x >= lo && x <= hi) return x;
    if (refused) {
      if (!refused->empty()) *refused += ", ";
      *refused += key;
    }
    return std::isfinite(x) ? std::clamp(x, lo, hi) : fallback;
  };
  auto colour = [&](const char* prefix, Color4F fallback) {
    const std::string p = prefix;
    auto channel = [&](const char* name, float f) {
      return static_cast<float>(num((p + name).c_str(), f, 0, 1));
    };
    return Color4F{channel("Red", fallback.r), channel("Green", fallback.g),
                   channel("Blue", fallback.b), channel("Alpha", fallback.a)};
  };
  if (const PlistValue* t = root.find("textureFileName"); t && t->string())
    c.textureFileName = *t->string();
  // Bounded so a bad file cannot make a system that eats the frame.
  c.maxParticles = static_cast<int>(num("maxParticles", c.maxParticles, 0, 2000));
  c.duration = num("duration", c.duration, -1, kMaxMagnitude);
  c.emissionRate = num("emissionRate", c.emissionRate, -1, kMaxMagnitude);
  c.life = num("particleLifespan", c.life, 0, 600);
  c.lifeVar = num("particleLifespanVariance", c.lifeVar, 0, 600);
  c.angle = num("angle", c.angle);
  c.angleVar = num("angleVariance", c.angleVar);
  c.speed = num("speed", c.speed);
  c.speedVar = num("speedVariance", c.speedVar);
  c.gravityX = num("gravityx", c.gravityX);
  c.gravityY = num("gravityy", c.gravityY);
  c.posVarX = num("sourcePositionVariancex", c.posVarX);
  c.posVarY = num("sourcePositionVariancey", c.posVarY);
  c.startSize = num("startParticleSize", c.startSize, 0, kMaxMagnitude);
  c.startSizeVar = num("startParticleSizeVariance", c.startSizeVar);
  c.endSize = num("finishParticleSize", c.endSize, 0, kMaxMagnitude);
  c.endSizeVar = num("finishParticleSizeVariance", c.endSizeVar);
  c.startColor = colour("startColor", c.startColor);
  c.startColorVar = colour("startColorVariance", c.startColorVar);
  c.endColor = colour("finishColor", c.endColor);
  c.endColorVar = colour("finishColorVariance", c.endColorVar);
  c.startSpin = num("rotationStart", c.startSpin);
  c.startSpinVar = num("rotationStartVariance", c.startSpinVar);
  c.endSpin = num("rotationEnd", c.endSpin);
  c.endSpinVar = num("rotationEndVariance", c.endSpinVar);
  c.additive = num("blendAdditive", 0, 0, 1) != 0;
  return c;
}

}  // namespace eng
