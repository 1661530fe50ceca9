/*
 * Runs real scenes on the shared scene manager, with recorders standing in for audio and the host.
 * Input is queued on the event dispatcher and takes effect when a frame runs, so the finger and
 * key helpers step one frame for each event. What the scene does in answer lands in the fixture's
 * sound, music, log and host records, and the look-up helpers read the running scene's tree.
 * SetUp() has to come first, since it installs the view, audio, log sink and host channel the rest
 * relies on.
 */
#include "tests/scenes/SceneFixture.h"

#include "bridge/HostChannel.h"
#include "engine/assets/Assets.h"
#include "engine/core/DesignSize.h"
#include "engine/core/Log.h"
#include "engine/scene/View.h"
#include "tests/support/FreshGlobals.h"

#ifndef BW_TEST_ASSET_DIR
#error "the scene tests need the built assets (BW_TEST_ASSET_DIR)"
#endif

namespace scenetest {

// Globals are renewed before anything is installed, so nothing from an earlier test is carried in.
// View and design resolution have the same size, so touch points need no scaling.
void SceneTest::SetUp() {
  testsupport::freshGlobals();
  auto& sm = eng::SceneManager::instance();
  sm.setView(std::make_unique<eng::View>("Brindlewick", eng::kDesignSize));
  sm.getView()->setDesignResolutionSize(eng::kDesignSize.width, eng::kDesignSize.height,
                                        eng::ResolutionPolicy::ExactFit);
  eng::Assets::setRoot(BW_TEST_ASSET_DIR);
  auto audio = std::make_unique<eng::RecordingAudio>();
  audio->onEffect = [this](const std::string& f) { sounds.push_back(f); };
  audio->onMusic = [this](const std::string& f, bool loop) {
    // Music goes into both lists, so an empty sounds list means that no music started either.
    sounds.push_back(f);
    music.emplace_back(f, loop);
  };
  sm.setAudio(std::move(audio));
  eng::setLogSink([this](std::string_view line) { logLines.emplace_back(line); });
  bridge::setHostChannel(&host);
}

// The audio callbacks, log sink and host channel point into this fixture, so the globals are
// renewed while it is still alive.
void SceneTest::TearDown() {
  testsupport::freshGlobals();
}

void SceneTest::start(std::unique_ptr<eng::Scene> s) {
  auto& sm = eng::SceneManager::instance();
  if (sm.getRunningScene()) {
    sm.replaceScene(std::move(s));
    frames(1);
  } else {
    sm.runWithScene(std::move(s));
  }
}

void SceneTest::frames(int n) {
  for (int i = 0; i < n; ++i) eng::SceneManager::instance().frame(1.0 / 60.0);
}

void SceneTest::seconds(double s) {
  // Rounds to the nearest frame: 0.4 s is 24 frames even if the product comes out a hair under 24,
  // where plain truncation would give 23.
  frames(static_cast<int>(s * 60 + 0.5));
}

void SceneTest::queue(eng::TouchPhase phase, eng::Vec2 p) {
  // As every platform hands it on: in design units, origin bottom left.
  eng::SceneManager::instance().eventDispatcher().queueTouch(phase, {0, p});
  // Kept so that up() without a point and cancel() end the touch where the finger last was.
  finger_ = p;
}

void SceneTest::down(eng::Vec2 p) {
  queue(eng::TouchPhase::Began, p);
  frames(1);
}
void SceneTest::move(eng::Vec2 p) {
  queue(eng::TouchPhase::Moved, p);
  frames(1);
}
void SceneTest::up(eng::Vec2 p) {
  queue(eng::TouchPhase::Ended, p);
  frames(1);
}
void SceneTest::cancel() {
  queue(eng::TouchPhase::Cancelled, finger_);
  frames(1);
}
void SceneTest::tap(eng::Vec2 p) {
  down(p);
  up(p);
}

// Steps run from 1, so the first move has already left the start and the last lands exactly on the
// target. From (0, 0) to (100, 0) in 10 steps the moves are at 10, 20 and so on to 100, and the
// whole drag takes 12 frames. With hold the touch stays down for the test to end.
void SceneTest::drag(eng::Vec2 from, eng::Vec2 to, int steps, bool hold) {
  down(from);
  for (int i = 1; i <= steps; ++i) {
    const float k = static_cast<float>(i) / static_cast<float>(steps);
    move(from + (to - from) * k);
  }
  if (!hold) up(to);
}

void SceneTest::key(int code) {
  eng::SceneManager::instance().eventDispatcher().queueKeyRelease(code);
  frames(1);
}

eng::Scene* SceneTest::scene() const {
  return eng::SceneManager::instance().getRunningScene();
}

std::string SceneTest::sceneName() const {
  return scene() ? scene()->getName() : "";
}

eng::Node* SceneTest::node(const std::string& name) const {
  eng::Node* n = scene() ? scene()->findByName(name) : nullptr;
  // Records a failure but does not stop the test, as a fatal assertion cannot be used in a
  // function that returns a value. The caller then gets null.
  EXPECT_NE(n, nullptr) << "no node named " << name << " in " << sceneName();
  return n;
}

eng::Sprite* SceneTest::sprite(const std::string& name) const {
  auto* s = dynamic_cast<eng::Sprite*>(node(name));
  EXPECT_NE(s, nullptr) << name << " is not a sprite";
  return s;
}

eng::Rect SceneTest::worldBox(const std::string& name) const {
  const eng::Node* n = node(name);
  // An empty box for a missing node lets centre() and tap() carry on after the failure is
  // recorded.
  return n ? n->getWorldBoundingBox() : eng::Rect{};
}

void SceneTest::expectDrawnInOrder(const std::vector<Drawn>& rows, const eng::Node* parent) const {
  if (!parent) parent = scene()->getChildren().at(0).get();
  const auto& children = parent->sortedChildren();
  // Guards the indexing below. It ends this helper alone; the calling test goes on.
  ASSERT_EQ(children.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(children[i]->getName(), rows[i].name) << i;
    EXPECT_EQ(children[i]->getLocalZOrder(), rows[i].z) << rows[i].name;
  }
}

std::vector<std::string> SceneTest::drawnOver(const std::string& name, eng::Vec2 at) const {
  const eng::Node* layer = scene()->getChildren().at(0).get();
  // Climbs from the named node to the direct child of the layer that holds it, because drawing
  // order is compared among the layer's children.
  const eng::Node* holder = node(name);
  while (holder && holder->getParent() != layer) holder = holder->getParent();
  std::vector<std::string> over;
  if (!holder) {
    // Keeps an empty answer from being read as "nothing covers it" when the node was never in the
    // layer.
    ADD_FAILURE() << name << " is not in the scene's layer";
    return over;
  }
  // Children come in drawing order, so those met after the holder are painted over it. If the
  // layer draws a, holder, b, c and b is hidden, just c can be reported, and then only if its box
  // holds the point.
  bool after = false;
  for (const eng::Node* child : layer->sortedChildren()) {
    if (child == holder) {
      after = true;
    } else if (after && child->isVisible() && child->getWorldBoundingBox().containsPoint(at)) {
      over.push_back(child->getName());
    }
  }
  return over;
}

eng::Vec2 SceneTest::centre(const std::string& name) const {
  return worldBox(name).center();
}

bool SceneTest::shown(const std::string& name) const {
  for (const eng::Node* n = node(name); n; n = n->getParent()) {
    if (!n->isVisible()) return false;
  }
  return true;
}

::testing::AssertionResult SceneTest::handsOut(const char* button, const char* tool) {
  // Sounds pile up over a test, so the tap is judged by what it adds to this count.
  const std::size_t before = sounds.size();
  tap(button);
  const std::size_t played = sounds.size() - before;
  // The count is tested first, so back() is not reached when nothing has played.
  if (played != 1 || sounds.back() != kClick) {
    return ::testing::AssertionFailure() << button << ": " << played << " sounds, not one click";
  }
  if (!shown(tool)) return ::testing::AssertionFailure() << button << ": no " << tool << " out";
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult SceneTest::staysSilent(const char* button, const char* tool) {
  const std::size_t before = sounds.size();
  tap(button);
  if (sounds.size() != before) {
    return ::testing::AssertionFailure() << button << " answered with " << sounds.back();
  }
  if (shown(tool)) return ::testing::AssertionFailure() << button << ": " << tool << " came out";
  return ::testing::AssertionSuccess();
}

std::size_t SceneTest::soundCount(const std::string& file) const {
  std::size_t n = 0;
  // The comparison adds 1 for a match and 0 otherwise; the whole path must be equal, whereas
  // logged() accepts a part of a line.
  for (const auto& s : sounds) n += s == file;
  return n;
}

std::size_t SceneTest::hostCount(const bridge::HostMethod& method) const {
  return host.count(method.name);
}

bool SceneTest::logged(const std::string& text) const {
  for (const auto& l : logLines) {
    if (l.find(text) != std::string::npos) return true;
  }
  return false;
}

void SceneTest::clearRecords() {
  sounds.clear();
  music.clear();
  logLines.clear();
  // Drops the recorded calls but not the host's switches: tests set a missing method or hidden
  // store links first, then clear, and rely on the setting afterwards.
  host.clear();
}

}  // namespace scenetest
