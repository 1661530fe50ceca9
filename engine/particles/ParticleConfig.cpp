#include "engine/particles/ParticleConfig.h"

#include <algorithm>

namespace eng {

ParticleConfig ParticleConfig::fromPlist(const PlistValue& root) {
  ParticleConfig c;
  auto num = [&](const char* key, double fallback) {
    const PlistValue* v = root.find(key);
    return v ? v->number(fallback) : fallback;
  };
  auto colour = [&](const char* prefix, Color4F fallback) {
    const std::string p = prefix;
    return Color4F{static_cast<float>(num((p + "Red").c_str(), fallback.r)),
                   static_cast<float>(num((p + "Green").c_str(), fallback.g)),
                   static_cast<float>(num((p + "Blue").c_str(), fallback.b)),
                   static_cast<float>(num((p + "Alpha").c_str(), fallback.a))};
  };
  if (const PlistValue* t = root.find("textureFileName"); t && t->string()) c.textureFileName = *t->string();
  // Bounded so a bad file cannot make a system that eats the frame.
  c.maxParticles = static_cast<int>(std::clamp(num("maxParticles", c.maxParticles), 0.0, 2000.0));
  c.duration = num("duration", c.duration);
  c.emissionRate = num("emissionRate", c.emissionRate);
  c.life = std::max(0.0, num("particleLifespan", c.life));
  c.lifeVar = num("particleLifespanVariance", c.lifeVar);
  c.angle = num("angle", c.angle);
  c.angleVar = num("angleVariance", c.angleVar);
  c.speed = num("speed", c.speed);
  c.speedVar = num("speedVariance", c.speedVar);
  c.gravityX = num("gravityx", c.gravityX);
  c.gravityY = num("gravityy", c.gravityY);
  c.posVarX = num("sourcePositionVariancex", c.posVarX);
  c.posVarY = num("sourcePositionVariancey", c.posVarY);
  c.startSize = num("startParticleSize", c.startSize);
  c.startSizeVar = num("startParticleSizeVariance", c.startSizeVar);
  c.endSize = num("finishParticleSize", c.endSize);
  c.endSizeVar = num("finishParticleSizeVariance", c.endSizeVar);
  c.startColor = colour("startColor", c.startColor);
  c.startColorVar = colour("startColorVariance", c.startColorVar);
  c.endColor = colour("finishColor", c.endColor);
  c.endColorVar = colour("finishColorVariance", c.endColorVar);
  c.startSpin = num("rotationStart", c.startSpin);
  c.startSpinVar = num("rotationStartVariance", c.startSpinVar);
  c.endSpin = num("rotationEnd", c.endSpin);
  c.endSpinVar = num("rotationEndVariance", c.endSpinVar);
  c.additive = num("blendAdditive", 0) != 0;
  return c;
}

}  // namespace eng
