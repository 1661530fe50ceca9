#pragma once
// Washing the cow: soap the dirt away, shower the foam away, dry the drops
// with the towel and place the last tool on the cow, each tool unlocked by
// the button before it.
#include <memory>

#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "scenes/frame/ChoreLayer.h"
#include "scenes/frame/ToolButton.h"

class CowScence1 : public scenes::ChoreLayer {
 public:
  static constexpr const char* kClassName = "CowScence1";
  static std::unique_ptr<eng::Scene> createScene();

  bool init() override;
  bool onTouchBegan(const eng::Touch& touch) override;
  void onTouchMoved(const eng::Touch& touch) override;
  void onTouchEnded(const eng::Touch& touch) override;

 private:
  // A taken button's tool shows where it waits, and the hand points at it.
  void handOut(eng::Sprite* tool);

  eng::Sprite* sky;
  eng::Sprite* cloud;
  eng::Sprite* background;
  scenes::ToolButton soapButton;
  scenes::ToolButton showerButton;
  scenes::ToolButton towelButton;
  scenes::ToolButton engButton;
  eng::Sprite* cow;
  eng::Sprite* dirt;
  eng::Sprite* foam;
  eng::Sprite* soap;
  eng::Sprite* shower;
  eng::ParticleSystem* showerSpray;
  eng::Sprite* towel;
  eng::Sprite* engTool;
  eng::Sprite* waterDrops;

  bool soapSelected, soapDone;
  bool showerSelected, showerDone;
  bool towelSelected, towelDone;
  bool engSelected, engDone;
  // Where the finger took the tool it holds.
  eng::Vec2 takenAt;
};
