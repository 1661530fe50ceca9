#pragma once
// The washing chores: four tool buttons, each unlocked by the step before. A
// taken button hands out its tool and the hand points at it; picked up, the
// hand shows where it goes; carried there it does its work; let go after
// that, it sparkles, goes away and arms the next button, and let go short it
// waits where it was let go, with the hand on it. Once the last step is done
// the next button shows.
#include <array>
#include <cstddef>
#include <functional>

#include "engine/core/Geometry.h"
#include "engine/input/Touch.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "scenes/frame/ChoreLayer.h"
#include "scenes/frame/ToolButton.h"
#include "scenes/frame/WashStep.h"

namespace scenes {

class WashingLayer : public ChoreLayer {
 public:
  bool onTouchBegan(const eng::Touch& touch) override;
  void onTouchMoved(const eng::Touch& touch) override;
  void onTouchEnded(const eng::Touch& touch) override;

 protected:
  // One step of the chore.
  struct ToolStep {
    ToolButton* button = nullptr;
    eng::Sprite* tool = nullptr;
    bool* selected = nullptr;  // the finger holds the tool
    bool* done = nullptr;      // the step's work is done
    eng::Vec2 target;          // where the hand points while the tool is held
    // Moves the held tool to the finger; true when this move did the work.
    std::function<bool(eng::Vec2 location)> carry;
    eng::ParticleSystem* spray = nullptr;  // runs while the tool is held
  };
  static constexpr std::size_t kSteps = 4;

  // The steps in the chore's order, once the layout is made.
  void setToolSteps(const std::array<ToolStep, kSteps>& steps) { steps_ = steps; }
  // A carry that washes `fade` away with `tool` (see washWith()).
  std::function<bool(eng::Vec2)> washing(eng::Sprite* tool, WashFade fade, ToolButton& button);
  // A touch on the next button while it shows, after the click.
  virtual void goToNextScene() = 0;

  // Where the finger took the tool it holds.
  eng::Vec2 takenAt;

 private:
  // The tool shows where it waits, and the hand points at it.
  void handOut(eng::Sprite* tool);

  std::array<ToolStep, kSteps> steps_{};
};

}  // namespace scenes
