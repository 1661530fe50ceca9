#pragma once
// Washing the horse under drifting clouds: soap the dirt away, brush the
// horse from dirty to clean, shower the foam away and dry the drops with a
// cloth, each tool unlocked by the one before.
#include <memory>

#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "scenes/frame/ToolButton.h"
#include "scenes/frame/WashingLayer.h"

class HorseScene : public scenes::WashingLayer {
 public:
  using scenes::WashingLayer::WashingLayer;
  static constexpr const char* kClassName = "HorseScene";
  static std::unique_ptr<eng::Scene> createScene(const eng::SceneContext& context);

  bool init() override;

 private:
  eng::Sprite* sky = nullptr;
  eng::Sprite* cloud1 = nullptr;
  eng::Sprite* cloud2 = nullptr;
  eng::Sprite* cloud3 = nullptr;
  eng::Sprite* background = nullptr;
  scenes::ToolButton soapButton;
  scenes::ToolButton brushButton;
  scenes::ToolButton showerButton;
  scenes::ToolButton clothButton;
  eng::Sprite* cleanHorse = nullptr;
  eng::Sprite* dirtyHorse = nullptr;
  eng::Sprite* dirt = nullptr;
  eng::Sprite* foam = nullptr;
  eng::Sprite* soap = nullptr;
  eng::Sprite* shower = nullptr;
  eng::ParticleSystem* showerSpray = nullptr;
  eng::Sprite* cloth = nullptr;
  eng::Sprite* brush = nullptr;
  eng::Sprite* waterDrops = nullptr;
};
