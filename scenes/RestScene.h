#pragma once
// Time to rest: once the play time a grown-up set has run out, the route out
// of the chore in hand leads here instead of to the next one. The farm at
// evening with the animals asleep and a quiet tune; nothing here plays on.
// Only the grown-ups' button goes on (behind the host's sum, into the corner,
// where a chore can be started), and the back key asks for the exit dialog
// as everywhere.
#include <memory>

#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "scenes/frame/SceneLayer.h"

class RestScene : public scenes::SceneLayer {
 public:
  using scenes::SceneLayer::SceneLayer;
  static constexpr const char* kClassName = "RestScene";
  static constexpr const char* kMusic = "sound/lullaby.mp3";
  static std::unique_ptr<eng::Scene> createScene(const eng::SceneContext& context);

  bool init() override;
  bool onTouchBegan(const eng::Touch& touch) override;
  void onTouchMoved(const eng::Touch&) override {}
  void onTouchEnded(const eng::Touch&) override {}

 private:
  eng::Sprite* evening = nullptr;
  eng::Sprite* grownUpsButton = nullptr;
};
