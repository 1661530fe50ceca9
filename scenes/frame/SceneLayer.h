#pragma once
// The skeleton every scene class stands on: the initialisation preamble, the
// back key and the sound-effect rule, all through the context the scene is
// handed when it is made. A touch arrives in design units (eng::Touch).
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Geometry.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "scenes/Circuit.h"
#include "scenes/frame/Guidance.h"
#include "scenes/frame/Pulse.h"

namespace scenes {

// The host call that ends the preamble.
enum class Banner { Show, Hide, None };

// How a scene's preamble differs from the usual one.
struct PreambleOptions {
  Banner banner = Banner::Show;
  bool swallowTouches = true;  // a touch this scene claims reaches no other listener
  bool enableKeypad = true;    // false: the scene enables it itself, later
};

class SceneLayer : public eng::Layer {
 public:
  using eng::Layer::Layer;

  // Back key (code 6) asks the host for its exit dialog; every key release logs.
  void onKeyReleased(eng::KeyCode code) override;
  // A cancelled touch lets go of whatever the finger held, exactly as
  // lifting it where it was would.
  void onTouchCancelled(const eng::Touch& touch) override { onTouchEnded(touch); }

  // The hints this scene shows now (see Guidance.h).
  const GuideMarks& guides() const { return guideMarks; }

  // Where in the circuit this scene stands; given when it is made.
  void standAt(Stop at) { stop_ = at; }
  std::optional<Stop> stop() const { return stop_; }

 protected:
  // Base initialisation, visibleSize, one single-touch listener bound to the
  // four handlers (swallowing or not) registered with this layer's place in
  // the graph, the keypad, then the banner call. False when the base fails.
  bool preamble(PreambleOptions options = {});

  // The node pulses for ever as the thing to touch next; stopping it stops
  // every action of the node and leaves it at its rest size.
  void startPulse(eng::Node* node, Pulse pulse);
  void stopPulse(eng::Node* node);

  // Replaces this scene with a fresh one of the stop after its own: every
  // next button's route. A scene outside the circuit leads to the title.
  // When the host says the rest time is over, it leads to the rest picture.
  void goToNext() const;

  // Every effect plays once, at pitch 1.0, pan 0 and gain 1.0.
  void playEffect(const char* path) const;
  void click() const;
  void showAddBanner();
  void hideAddBanner();

  // Adds a node under `parent` (this layer when null) with its member's name.
  template <class T>
  T* place(std::unique_ptr<T> node, std::string name, eng::Vec2 position, int z,
           eng::Node* parent = nullptr) {
    node->setPosition(position);
    return (parent ? parent : this)->addChild(std::move(node), z, std::move(name));
  }

  eng::Size visibleSize;
  GuideMarks guideMarks;

 private:
  std::optional<Stop> stop_;
};

// The stop of a scene made by its createScene(); none for any other scene.
std::optional<Stop> stopOf(const eng::Scene& scene);

}  // namespace scenes
