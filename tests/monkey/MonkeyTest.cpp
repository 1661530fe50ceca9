// A storm of random, well-formed input over every scene: taps, drags, holds
// and cancelled touches (most on the scene's named nodes, the rest anywhere,
// a few just off the screen), back keys, and trips to the background. The
// sanitizers watch for faults and leaks; afterwards a player that follows only
// the scene's hints must still get the child out of the scene.
//
// Each scene has its own fixed seed, so a failure repeats. BW_MONKEY_EVENTS
// sets the events a scene (default 3000; the nightly run uses 50000).
#include <cstdint>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "app/SceneRegistry.h"
#include "engine/scene/SceneManager.h"
#include "scenes/frame/Guidance.h"
#include "scenes/frame/GuidedFinger.h"
#include "tests/monkey/RunSize.h"
#include "tests/scenes/SceneFixture.h"

namespace monkeytest {
namespace {

using eng::TouchPhase;
using eng::Vec2;

int eventsPerScene() {
  return testsupport::countFromEnvironment("BW_MONKEY_EVENTS", 3000, 10'000'000);
}

// Faults the storm finds that belong to a scene's own rules, reported to the
// scene's owners: the hint goes stale after the storm, so a player that follows
// only the hint is stranded. Such a scene must still be stranded (a strict
// expected failure): once it is mended, this test fails until its line goes.
const std::map<std::string_view, const char*> kStaleHintAfterStorm = {};

class Monkey : public scenetest::SceneTest, public ::testing::WithParamInterface<app::SceneEntry> {
 protected:
  // Every named node of the running scene, for the touches aimed at something.
  std::vector<const eng::Node*> namedNodes() const {
    std::vector<const eng::Node*> out;
    std::vector<const eng::Node*> todo{scene()};
    while (!todo.empty()) {
      const eng::Node* n = todo.back();
      todo.pop_back();
      if (!n->getName().empty() && n != scene()) out.push_back(n);
      for (const auto& c : n->getChildren()) todo.push_back(c.get());
    }
    return out;
  }

  // BW_MONKEY_TELL=1: every named node, to see what the storm left behind.
  void tellNodes() const {
    for (const eng::Node* n : namedNodes()) {
      const eng::Size cs = n->getContentSize();
      const eng::Rect box = n->nodeToWorldTransform().applyToRect({0, 0, cs.width, cs.height});
      bool shown = true;
      for (const eng::Node* a = n; a; a = a->getParent()) shown = shown && a->isVisible();
      std::printf("  %-20s %s box (%.0f, %.0f) %.0f x %.0f, opacity %d, tag %d\n",
                  n->getName().c_str(), shown ? "shown " : "hidden", box.minX(), box.minY(),
                  box.size.width, box.size.height, n->getOpacity(), n->getTag());
    }
  }

  Vec2 somewhere() {
    const std::vector<const eng::Node*> named = namedNodes();
    if (!named.empty() && chance(0.6)) {
      const eng::Node* n = named[pick(named.size())];
      const eng::Size cs = n->getContentSize();
      const eng::Rect box = n->nodeToWorldTransform().applyToRect({0, 0, cs.width, cs.height});
      return {box.minX() + uniform(0, box.size.width), box.minY() + uniform(0, box.size.height)};
    }
    // Anywhere, a little past the edges too: a finger slides off the glass.
    return {uniform(-40, 1000), uniform(-40, 680)};
  }

  // One event of the storm; returns the frames it took.
  int storm() {
    const double kind = uniform(0, 1);
    int frameCount = 0;
    auto touch = [&](TouchPhase phase, Vec2 p, int wait) {
      queue(phase, p);
      frames(wait);
      frameCount += wait;
    };
    if (kind < 0.35) {  // a tap
      const Vec2 p = somewhere();
      touch(TouchPhase::Began, p, 1 + static_cast<int>(pick(3)));
      touch(TouchPhase::Ended, p, 1);
    } else if (kind < 0.70) {  // a drag, ended or cancelled
      Vec2 p = somewhere();
      const Vec2 to = somewhere();
      const int moves = 2 + static_cast<int>(pick(30));
      touch(TouchPhase::Began, p, 1);
      for (int i = 1; i <= moves; ++i) {
        const float k = static_cast<float>(i) / static_cast<float>(moves);
        touch(TouchPhase::Moved, p + (to - p) * k + Vec2{uniform(-6, 6), uniform(-6, 6)}, 1);
      }
      touch(chance(0.15) ? TouchPhase::Cancelled : TouchPhase::Ended, to, 1);
    } else if (kind < 0.82) {  // a hold
      const Vec2 p = somewhere();
      touch(TouchPhase::Began, p, 20 + static_cast<int>(pick(120)));
      touch(chance(0.2) ? TouchPhase::Cancelled : TouchPhase::Ended, p, 1);
    } else if (kind < 0.90) {  // the back key
      key(6);
      frameCount += 1;
    } else if (kind < 0.95) {  // away and back, sometimes with a finger down
      const bool fingerDown = chance(0.5);
      const Vec2 p = somewhere();
      if (fingerDown) touch(TouchPhase::Began, p, 1);
      auto& sm = eng::SceneManager::instance();
      sm.stopAnimation();
      frames(10);
      sm.startAnimation();
      if (fingerDown) touch(TouchPhase::Cancelled, p, 1);
      frameCount += 10;
    } else {  // the child waits
      const int wait = 1 + static_cast<int>(pick(90));
      frames(wait);
      frameCount += wait;
    }
    return frameCount;
  }

  // Plays by the hints alone until the scene changes or `limit` seconds pass.
  void playByHints(double limit) {
    scenes::GuidedFinger finger([this](TouchPhase phase, Vec2 p) { queue(phase, p); },
                                [this] { return scenes::guidance(scene()); });
    const std::string start = sceneName();
    for (int frame = 0; frame < limit * 60 && sceneName() == start; ++frame) {
      finger.play(scenes::guidance(scene()));
      finger.advance(1.0 / 60.0);
      frames(1);
    }
  }

  bool chance(double p) { return uniform(0, 1) < p; }
  std::size_t pick(std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_);
  }
  float uniform(double lo, double hi) {
    return static_cast<float>(std::uniform_real_distribution<double>(lo, hi)(rng_));
  }

  std::mt19937 rng_;
};

TEST_P(Monkey, AStormOfTouchesLeavesTheSceneWhole) {
  const app::SceneEntry& entry = GetParam();
  rng_.seed(testsupport::seedOfName(entry.name));
  start(entry.create(context()));
  const int events = eventsPerScene();
  int restarts = 0;
  long stormFrames = 0;
  for (int i = 0; i < events; ++i) {
    stormFrames += storm();
    // The storm may finish the chore or press the next button: start it again.
    if (sceneName() != entry.name) {
      ++restarts;
      start(entry.create(context()));
    }
    // Memory stays bounded: a scene that grew its node tree without end leaks.
    ASSERT_LT(namedNodes().size(), 2000u) << "after event " << i;
  }
  // Let go of anything the storm held, then let the scene settle.
  queue(TouchPhase::Cancelled, {0, 0});
  frames(120);
  if (sceneName() != entry.name) start(entry.create(context()));

  // Nothing left stuck: the way on still works. The title and the loading
  // screen show no hint: the title's play button, the loading's countdown.
  if (entry.name == "MainScene") {
    tap("playButton");
  } else if (entry.name == "LoadingScene") {
    seconds(13);
  } else {
    playByHints(400);
  }
  const bool stranded = sceneName() == entry.name;
  const scenes::Guidance left = scenes::guidance(scene());
  if (stranded && std::getenv("BW_MONKEY_TELL")) tellNodes();
  if (auto known = kStaleHintAfterStorm.find(entry.name); known != kStaleHintAfterStorm.end()) {
    EXPECT_TRUE(stranded) << entry.name << " is no longer stranded after the storm ("
                          << known->second << "): drop it from kStaleHintAfterStorm";
    std::printf(
        "[ monkey   ] %s: known fault, stranded after the storm (%s); its hint: kind %d from "
        "(%.0f, %.0f) to (%.0f, %.0f)\n",
        std::string(entry.name).c_str(), known->second, static_cast<int>(left.kind), left.from.x,
        left.from.y, left.to.x, left.to.y);
  } else {
    EXPECT_FALSE(stranded) << "stranded after " << events
                           << " storm events, the scene showing hint kind "
                           << static_cast<int>(left.kind) << " at (" << left.from.x << ", "
                           << left.from.y << ") to (" << left.to.x << ", " << left.to.y << ")";
  }
  std::printf(
      "[ monkey   ] %s: %d events over %ld frames, the storm moved on %d times (the scene was "
      "started again)\n",
      std::string(entry.name).c_str(), events, stormFrames, restarts);
}

INSTANTIATE_TEST_SUITE_P(EveryScene, Monkey,
                         ::testing::ValuesIn(app::allScenes().begin(), app::allScenes().end()),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace monkeytest
