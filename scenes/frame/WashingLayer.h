#pragma once
// The washing chores: four tool buttons, each unlocked by the step before and
// tapped by the hand while it waits. A taken button hands out its tool, and the hand glides from
// the tool to where it goes; carried there, drawn over everything, it does its work; let go after
// that, it sparkles, goes away and arms the next button, and let go short it waits where it was let
// go, on top and inside the picture, with the hand gliding from there again. Once the last step is
// done the next button shows.
#include <array>
#include <cstddef>
#include <functional>

#include "engine/core/Geometry.h"
#include "engine/input/Touch.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "scenes/frame/CarriedOnTop.h"
#include "scenes/frame/ChoreLayer.h"
#include "scenes/frame/ToolButton.h"
#include "scenes/frame/WashStep.h"

namespace scenes {

class WashingLayer : public ChoreLayer {
 public:
  using ChoreLayer::ChoreLayer;

  bool onTouchBegan(const eng::Touch& touch) override;
  void onTouchMoved(const eng::Touch& touch) override;
  void onTouchEnded(const eng::Touch& touch) override;

 protected:
  // One step of the chore.
  struct ToolStep {
    ToolButton* button = nullptr;
    eng::Sprite* tool = nullptr;
    // Where the hand's glide takes the tool: let go within a finger's width
    // of it, the tool is over its target, and far enough from where it came
    // out to count (see ToolTravel).
    eng::Vec2 target;
    OverTarget over;                       // the tool is over what it works on
    std::function<void()> work;            // done on every move that finds it there
    eng::ParticleSystem* spray = nullptr;  // runs while the tool is held
  };
  static constexpr std::size_t kSteps = 4;

  // The steps in the chore's order, once the layout is made; the hand taps
  // the first button.
  void setToolSteps(const std::array<ToolStep, kSteps>& steps);
  // The work of a tool that washes `fade` away (see washAway()).
  static std::function<void()> washing(WashFade fade, ToolButton& button);

 private:
  // The tool shows where it waits, and the hand shows its carry.
  void handOut(const ToolStep& step);
  // The hand glides from the tool, where it lies, to the step's target.
  void showCarry(const ToolStep& step);
  // The hand taps the button whose turn it is.
  void showButton(const ToolStep& step);

  // Where a step's tool is in its use; it only goes forward, but for a
  // tool let go short, which waits again.
  enum class ToolState {
    Waiting,  // in its button, or let go short where it lies
    Carried,  // under the finger, short of its work
    Working,  // under the finger, its work done over its target
    PutAway,  // let go after its work: gone, the next button armed
  };
  static bool inHand(ToolState state) {
    return state == ToolState::Carried || state == ToolState::Working;
  }

  std::array<ToolStep, kSteps> steps_{};
  std::array<ToolState, kSteps> states_{};
  ToolTravel travel_;
  CarriedOnTop carried_;
};

}  // namespace scenes
