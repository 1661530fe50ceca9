#pragma once
// Washing the cow: soap the dirt away, shower the foam away, dry the drops
// with the towel and place the last tool on the cow, each tool unlocked by
// the button before it.
#include <memory>

#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "scenes/frame/ToolButton.h"
#include "scenes/frame/WashingLayer.h"

class CowScence1 : public scenes::WashingLayer {
 public:
  using scenes::WashingLayer::WashingLayer;
  static constexpr const char* kClassName = "CowScence1";
  static std::unique_ptr<eng::Scene> createScene(const eng::SceneContext& context);

  bool init() override;

 private:
  eng::Sprite* sky = nullptr;
  eng::Sprite* cloud = nullptr;
  eng::Sprite* background = nullptr;
  scenes::ToolButton soapButton;
  scenes::ToolButton showerButton;
  scenes::ToolButton towelButton;
  scenes::ToolButton engButton;
  eng::Sprite* cow = nullptr;
  eng::Sprite* dirt = nullptr;
  eng::Sprite* foam = nullptr;
  eng::Sprite* soap = nullptr;
  eng::Sprite* shower = nullptr;
  eng::ParticleSystem* showerSpray = nullptr;
  eng::Sprite* towel = nullptr;
  eng::Sprite* engTool = nullptr;
  eng::Sprite* waterDrops = nullptr;
};
