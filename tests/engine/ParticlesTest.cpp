/*
 * Runs particle systems on the virtual clock and checks how many particles live at given moments.
 * The tests share one short burst setting and change single values of it, so the expected counts
 * follow from rate, duration, life and the cap. The last two look at the quads drawn and at a
 * system whose file is missing.
 */
#include <gtest/gtest.h>

#include "engine/particles/ParticleSystem.h"
#include "engine/render/DrawList.h"
#include "tests/engine/EngineFixture.h"

using namespace eng;
using enginetest::EngineTest;

namespace {

// 60 a second for 0.5 s makes 30 particles, below the cap of 40, so the rate decides the count.
ParticleConfig burst() {
  ParticleConfig c;
  c.maxParticles = 40;
  c.duration = 0.5;
  c.emissionRate = 60;
  c.life = 1.0;
  c.speed = 100;
  c.angleVar = 180;
  return c;
}

class Particles : public EngineTest {};

TEST_F(Particles, BurstEmitsForItsDurationThenLivesOut) {
  auto* ps = layer->addChild(std::make_unique<ParticleSystem>(burst()), 20);
  seconds(0.5);
  EXPECT_FALSE(ps->isActive());
  EXPECT_NEAR(static_cast<double>(ps->getParticleCount()), 30, 1);
  // The last particle is born near 0.5 s and lives 1 s; by 1.6 s it is gone.
  seconds(1.1);
  EXPECT_EQ(ps->getParticleCount(), 0u);
}

TEST_F(Particles, StopEndsEmissionAndLiveParticlesFinish) {
  auto cfg = burst();
  // A negative duration sets no end, leaving stopSystem to finish the emission.
  cfg.duration = -1;
  auto* ps = layer->addChild(std::make_unique<ParticleSystem>(cfg), 0);
  seconds(0.25);
  const auto live = ps->getParticleCount();
  ASSERT_GT(live, 10u);
  ps->stopSystem();
  seconds(0.5);
  EXPECT_LE(ps->getParticleCount(), live);
  seconds(0.6);
  EXPECT_EQ(ps->getParticleCount(), 0u);
}

TEST_F(Particles, StoppedAtCreationShowsNothingAndRestartGivesAFreshBurst) {
  auto* ps = layer->addChild(std::make_unique<ParticleSystem>(burst()), 0);
  ps->stopSystem();
  seconds(1);
  EXPECT_EQ(ps->getParticleCount(), 0u);
  ps->resetSystem();
  seconds(0.3);
  const auto midway = ps->getParticleCount();
  EXPECT_GT(midway, 10u);
  ps->resetSystem();  // a celebration during a burst starts it from the beginning
  EXPECT_EQ(ps->getParticleCount(), 0u);
  EXPECT_TRUE(ps->isActive());
  seconds(0.5);
  EXPECT_FALSE(ps->isActive());
}

// The rate asks for 500 particles in half a second, and none dies within its 1 s life, so the
// count rests at the cap.
TEST_F(Particles, SetDurationAndMaxCountBoundTheSystem) {
  auto cfg = burst();
  cfg.emissionRate = 1000;
  cfg.maxParticles = 25;
  auto* ps = layer->addChild(std::make_unique<ParticleSystem>(cfg), 0);
  ps->setDuration(1000);
  seconds(0.5);
  EXPECT_EQ(ps->getParticleCount(), 25u);
  EXPECT_TRUE(ps->isActive());
}

TEST_F(Particles, DrawnAsQuadsInTheSystemsSpace) {
  auto cfg = burst();
  // Without speed the particles stay at the system's origin, and a 10 wide quad has its corner 5
  // before it: 480 − 5 = 475.
  cfg.speed = 0;
  cfg.startSize = cfg.endSize = 10;
  auto* ps = layer->addChild(std::make_unique<ParticleSystem>(cfg), 0);
  ps->setPosition(480, 320);
  seconds(0.1);
  frames(1);
  const DrawList& list = SceneManager::instance().drawList();
  ASSERT_GT(list.quadCount(), 0u);
  EXPECT_NEAR(list.vertices()[0].position.x, 475, 1e-3);
  EXPECT_NEAR(list.vertices()[0].position.y, 315, 1e-3);
}

TEST_F(Particles, MissingPlistGivesAnEmptySystemAndOneLogLine) {
  auto ps = ParticleSystem::create("no/such/particles.plist");
  ASSERT_NE(ps, nullptr);
  auto* raw = layer->addChild(std::move(ps), 0);
  raw->resetSystem();
  seconds(1);
  EXPECT_EQ(raw->getParticleCount(), 0u);
  ASSERT_EQ(logLines.size(), 1u);
  EXPECT_NE(logLines[0].find("no/such/particles.plist"), std::string::npos);
}

}  // namespace
