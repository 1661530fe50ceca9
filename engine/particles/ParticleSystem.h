#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/particles/ParticleConfig.h"
#include "engine/scene/Node.h"

namespace eng {

class Texture;

class ParticleSystem : public Node {
 public:
  // A missing or malformed plist gives an empty system (emits nothing) and one log line.
  static std::unique_ptr<ParticleSystem> create(const std::string& plistPath);
  explicit ParticleSystem(ParticleConfig config);
  ~ParticleSystem() override;

  // Ends emission; live particles finish their lives.
  void stopSystem();
  // Clears every particle and starts a fresh burst from the beginning.
  void resetSystem();
  void setDuration(double seconds) { config_.duration = seconds; }
  double getDuration() const { return config_.duration; }
  bool isActive() const { return active_; }
  std::size_t getParticleCount() const { return particles_.size(); }
  const ParticleConfig& config() const { return config_; }
  // The picture each particle shows.
  const std::shared_ptr<Texture>& getTexture() const { return texture_; }

  // Called by the scene manager with the action pass's dt.
  void updateParticles(double dt);
  void updateNode(double dt) override;

 protected:
  void draw(DrawList& list, const Affine& nodeToWorld) const override;

 private:
  struct Particle {
    Vec2 pos, velocity;
    Color4F color, deltaColor;
    float size, deltaSize, spin, deltaSpin, life;
  };
  void emitOne();

  ParticleConfig config_;
  std::shared_ptr<Texture> texture_;
  std::vector<Particle> particles_;
  double emitCounter_ = 0;
  double elapsed_ = 0;
  bool active_ = true;
};

}  // namespace eng
