#pragma once
// Washing the horse under drifting clouds: soap the dirt away, brush the
// horse from dirty to clean, shower the foam away and dry the drops with a
// cloth, each tool unlocked by the one before.
#include <memory>

#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "scenes/frame/ChoreLayer.h"
#include "scenes/frame/ToolButton.h"

class HorseScene : public scenes::ChoreLayer {
 public:
  static constexpr const char* kClassName = "HorseScene";
  static std::unique_ptr<eng::Scene> createScene();

  bool init() override;
  bool onTouchBegan(const eng::Touch& touch) override;
  void onTouchMoved(const eng::Touch& touch) override;
  void onTouchEnded(const eng::Touch& touch) override;

 private:
  // A taken button's tool shows where it waits, and the hand points at it.
  void handOut(eng::Sprite* tool);

  eng::Sprite* sky;
  eng::Sprite* cloud1;
  eng::Sprite* cloud2;
  eng::Sprite* cloud3;
  eng::Sprite* background;
  scenes::ToolButton soapButton;
  scenes::ToolButton brushButton;
  scenes::ToolButton showerButton;
  scenes::ToolButton clothButton;
  eng::Sprite* cleanHorse;
  eng::Sprite* dirtyHorse;
  eng::Sprite* dirt;
  eng::Sprite* foam;
  eng::Sprite* soap;
  eng::Sprite* shower;
  eng::ParticleSystem* showerSpray;
  eng::Sprite* cloth;
  eng::Sprite* brush;
  eng::Sprite* waterDrops;

  bool soapSelected, soapDone;
  bool brushSelected, brushDone;
  bool showerSelected, showerDone;
  bool clothSelected, clothDone;
  // Where the finger took the tool it holds.
  eng::Vec2 takenAt;
};
