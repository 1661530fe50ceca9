/*
 * Runs a particle emitter as a scene node, set up from a plist or a ready config. Each update
 * first emits what is due, then ages and moves the live particles, so a new one already moves in
 * the step that made it. Emission draws the random values and turns them into rates of change per
 * second, which later updates scale by the time step and add. Drawing leaves the particles as they
 * are and adds one quad for each.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"

namespace eng {
namespace {
// A soft round dot, for systems that name no texture.
std::shared_ptr<Texture> softDot() {
  static const std::shared_ptr<Texture> tex = [] {
    const int n = 32;
    std::vector<std::uint8_t> px(static_cast<std::size_t>(n) * n * 4, 255);
    for (int y = 0; y < n; ++y) {
      for (int x = 0; x < n; ++x) {
        const double dx = (x + 0.5) / n * 2 - 1, dy = (y + 0.5) / n * 2 - 1;
        const double a = std::clamp(1.0 - std::sqrt(dx * dx + dy * dy), 0.0, 1.0);
        // White everywhere, with alpha falling from the centre to zero at the rim: pixel (16, 16)
        // lies about 0.044 from the centre and gets 243, while a corner lies beyond 1 and is
        // clamped to 0.
        px[static_cast<std::size_t>(y * n + x) * 4 + 3] = static_cast<std::uint8_t>(a * 255);
      }
    }
    return std::make_shared<Texture>("<particle dot>", n, n, std::move(px));
  }();
  return tex;
}

// Uniform around the base: 90 with variance 10 gives 80 to 100. Even a zero variance uses up a
// draw, so adding, dropping or reordering calls changes what a seed shows.
float vary(double base, double variance) {
  return static_cast<float>(base + variance * particleRandomMinus1To1());
}
}  // namespace

std::unique_ptr<ParticleSystem> ParticleSystem::create(const std::string& plistPath) {
  const std::string fullPath = Assets::fullPath(plistPath);
  std::string problem;
  auto root = readPlistFile(fullPath, &problem);
  if (!root || !root->dict()) {
    if (root) problem = "not a dictionary";
    logOnce("particles " + fullPath, "missing or malformed particle system: %s (%s)",
            plistPath.c_str(), problem.c_str());
    // Room for no particles makes updateParticles skip emission, so the caller still gets a usable
    // node rather than null.
    ParticleConfig empty;
    empty.maxParticles = 0;
    return std::make_unique<ParticleSystem>(empty);
  }
  std::string refused;
  auto config = ParticleConfig::fromPlist(*root, &refused);
  if (!refused.empty())
    logOnce("particles " + fullPath, "particles: %s has bad values for %s", plistPath.c_str(),
            refused.c_str());
  return std::make_unique<ParticleSystem>(std::move(config));
}

ParticleSystem::ParticleSystem(ParticleConfig config) : config_(std::move(config)) {
  texture_ = config_.textureFileName.empty() ? softDot() : Assets::texture(config_.textureFileName);
  // Emission stops at this count, so adding a particle never reallocates.
  particles_.reserve(static_cast<std::size_t>(std::max(0, config_.maxParticles)));
}

ParticleSystem::~ParticleSystem() = default;

void ParticleSystem::stopSystem() {
  active_ = false;
  emitCounter_ = 0;
}

void ParticleSystem::resetSystem() {
  particles_.clear();
  active_ = true;
  elapsed_ = 0;
  emitCounter_ = 0;
}

void ParticleSystem::emitOne() {
  Particle p;
  p.pos = {vary(0, config_.posVarX), vary(0, config_.posVarY)};
  const double angle = vary(config_.angle, config_.angleVar) * std::numbers::pi / 180.0;
  const float speed = vary(config_.speed, config_.speedVar);
  p.velocity = {static_cast<float>(std::cos(angle)) * speed,
                static_cast<float>(std::sin(angle)) * speed};
  // The floor keeps the divisions by life below finite when the variance takes it to zero or
  // under.
  p.life = std::max(0.01f, vary(config_.life, config_.lifeVar));
  auto colour = [](const Color4F& base, const Color4F& var) {
    return Color4F{
        std::clamp(vary(base.r, var.r), 0.0f, 1.0f), std::clamp(vary(base.g, var.g), 0.0f, 1.0f),
        std::clamp(vary(base.b, var.b), 0.0f, 1.0f), std::clamp(vary(base.a, var.a), 0.0f, 1.0f)};
  };
  p.color = colour(config_.startColor, config_.startColorVar);
  const Color4F end = colour(config_.endColor, config_.endColorVar);
  // Change per second: alpha going from 1 to 0 over a life of 2 gives -0.5.
  p.deltaColor = {(end.r - p.color.r) / p.life, (end.g - p.color.g) / p.life,
                  (end.b - p.color.b) / p.life, (end.a - p.color.a) / p.life};
  p.size = std::max(0.0f, vary(config_.startSize, config_.startSizeVar));
  const float endSize = std::max(0.0f, vary(config_.endSize, config_.endSizeVar));
  p.deltaSize = (endSize - p.size) / p.life;
  p.spin = vary(config_.startSpin, config_.startSpinVar);
  p.deltaSpin = (vary(config_.endSpin, config_.endSpinVar) - p.spin) / p.life;
  particles_.push_back(p);
}

void ParticleSystem::updateNode(double dt) {
  updateParticles(dt);
}

void ParticleSystem::updateParticles(double dt) {
  const auto max = static_cast<std::size_t>(std::max(0, config_.maxParticles));
  if (active_ && max > 0) {
    // Without a positive rate, a full system is spread over one mean life: 50 particles living 2
    // seconds means 25 a second.
    const double rate = config_.emissionRate > 0 ? config_.emissionRate
                        : config_.life > 0       ? static_cast<double>(max) / config_.life
                                                 : 0;
    // The fraction carries over: at 50 a second and a dt of 0.016 the counter reaches 0.8 and
    // emits nothing, then 1.6, which emits one and keeps 0.6.
    emitCounter_ += dt * rate;
    while (emitCounter_ >= 1.0 && particles_.size() < max) {
      emitOne();
      emitCounter_ -= 1.0;
    }
    // A full system does not bank emissions for later.
    if (particles_.size() >= max) emitCounter_ = std::min(emitCounter_, 1.0);
    elapsed_ += dt;
    // A negative duration never ends. The small margin absorbs rounding in the summed steps. As
    // the test follows emission, a duration of 0 still emits one step's worth.
    if (config_.duration >= 0 && elapsed_ + 1e-9 >= config_.duration) stopSystem();
  }
  const auto fdt = static_cast<float>(dt);
  for (std::size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.life -= fdt;
    if (p.life <= 0) {
      // The last particle fills the gap, and `i` stays put so that it is updated too. This is
      // cheap but changes the drawing order.
      particles_[i] = particles_.back();
      particles_.pop_back();
      continue;
    }
    // Velocity changes before position, so gravity already counts in this step; swapping the two
    // would alter every path.
    p.velocity.x += static_cast<float>(config_.gravityX) * fdt;
    p.velocity.y += static_cast<float>(config_.gravityY) * fdt;
    p.pos = p.pos + p.velocity * fdt;
    p.color.r += p.deltaColor.r * fdt;
    p.color.g += p.deltaColor.g * fdt;
    p.color.b += p.deltaColor.b * fdt;
    p.color.a += p.deltaColor.a * fdt;
    p.size = std::max(0.0f, p.size + p.deltaSize * fdt);
    p.spin += p.deltaSpin * fdt;
    ++i;
  }
}

void ParticleSystem::draw(DrawList& list, const Affine& nodeToWorld) const {
  if (particles_.empty() || getOpacity() == 0) return;
  const BlendMode blend = config_.additive ? BlendMode::Additive : BlendMode::Alpha;
  const float opacity = static_cast<float>(getOpacity()) / 255.0f;
  auto byte = [](float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f); };
  for (const Particle& p : particles_) {
    const Affine local = Affine::translation(p.pos) * Affine::rotation(p.spin);
    const Affine m = nodeToWorld * local;
    const float h = p.size / 2;
    // Only alpha takes the node's opacity, as colours are not premultiplied: opacity 51 and
    // particle alpha 0.5 give 0.1, stored as 25.
    const Color4B c{byte(p.color.r), byte(p.color.g), byte(p.color.b), byte(p.color.a * opacity)};
    const DrawVertex corners[4] = {
        {m.apply({-h, -h}), {0, 1}, c},
        {m.apply({h, -h}), {1, 1}, c},
        {m.apply({h, h}), {1, 0}, c},
        {m.apply({-h, h}), {0, 0}, c},
    };
    // The list gets a bare pointer; `texture_` is what keeps the picture alive.
    list.addQuad(texture_.get(), blend, corners);
  }
}

}  // namespace eng
