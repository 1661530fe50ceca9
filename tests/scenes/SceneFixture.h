#pragma once
// Plays a scene the way a child does: touches on named nodes, time passing,
// and what can be seen and heard (nodes, sounds, host calls, log lines,
// scene changes). Assets are the built ones, so hit boxes are the real art's.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bridge/HostMethods.h"
#include "bridge/RecordingHost.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Sprite.h"

namespace scenetest {

class SceneTest : public ::testing::Test {
 protected:
  static constexpr const char* kClick = "sound/btnclick.wav";
  static constexpr const char* kSparkle = "sparkle.mp3";

  void SetUp() override;
  void TearDown() override;

  // What a scene made for this test is handed (SceneManager::context()).
  static eng::SceneContext context() { return eng::SceneManager::instance().context(); }
  // Runs a fresh scene as createScene() made it: no frame has passed yet
  // (when a scene already runs, the swap takes the one frame it needs).
  void start(std::unique_ptr<eng::Scene> scene);

  // --- time
  void frames(int n);
  void seconds(double s);

  // --- the finger (points in design units)
  void down(eng::Vec2 p);
  void move(eng::Vec2 p);
  void up(eng::Vec2 p);
  void up() { up(finger_); }
  void cancel();
  void tap(eng::Vec2 p);
  void tap(const char* node) { tap(centre(node)); }
  // Down at `from`, `steps` moves along the line, up at `to` (unless hold).
  void drag(eng::Vec2 from, eng::Vec2 to, int steps = 10, bool hold = false);
  void drag(const char* node, eng::Vec2 to, int steps = 10, bool hold = false) {
    drag(centre(node), to, steps, hold);
  }
  // The washing chores' step: tap the tool's button, then drag the tool from
  // where it shows onto the target's position (each tool's box holds the
  // finger, so it covers the target there).
  void washStep(const char* button, const char* tool, const char* target) {
    tap(button);
    drag(tool, positionOf(target));
  }
  // A tap on a washing chore's tool button, as a child tries it: the armed
  // button clicks and hands out its tool (and is spent by it); any other is
  // silent and its tool stays put away.
  ::testing::AssertionResult handsOut(const char* button, const char* tool);
  ::testing::AssertionResult staysSilent(const char* button, const char* tool);
  void key(int code);
  // Queues one touch for the next frame without running it.
  void queue(eng::TouchPhase phase, eng::Vec2 p);

  // --- looking
  eng::Scene* scene() const;
  std::string sceneName() const;
  // The first node of that name, depth first; fails the test when absent.
  eng::Node* node(const std::string& name) const;
  eng::Sprite* sprite(const std::string& name) const;
  // Centre of the node's box in scene coordinates.
  eng::Vec2 centre(const std::string& name) const;
  // The children of `parent` (the scene's layer when null), in drawing order
  // with their z, are exactly these.
  struct Drawn {
    std::string name;
    int z;
  };
  void expectDrawnInOrder(const std::vector<Drawn>& rows, const eng::Node* parent = nullptr) const;
  // The shown children of the scene's layer, drawn after the one that holds
  // `name` (itself or an ancestor), whose boxes hold `at`: what covers the
  // thing there. Empty when nothing does.
  std::vector<std::string> drawnOver(const std::string& name, eng::Vec2 at) const;
  // Its position in its parent's space.
  eng::Vec2 positionOf(const std::string& name) const { return node(name)->getPosition(); }
  eng::ParticleSystem* particles(const std::string& name) const {
    return dynamic_cast<eng::ParticleSystem*>(node(name));
  }
  eng::Rect worldBox(const std::string& name) const;
  bool shown(const std::string& name) const;  // it and every ancestor visible

  // --- listening (everything since the last clearRecords())
  std::size_t soundCount(const std::string& file) const;
  std::size_t hostCount(const bridge::HostMethod& method) const;
  bool logged(const std::string& text) const;
  void clearRecords();

  bridge::RecordingHost host;
  std::vector<std::string> sounds;  // effects and music, in order
  std::vector<std::pair<std::string, bool>> music;
  std::vector<std::string> logLines;

 private:
  eng::Vec2 finger_;
};

}  // namespace scenetest
