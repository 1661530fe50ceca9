#include "scenes/RestScene.h"

#include "bridge/Host.h"
#include "engine/audio/AudioPlayer.h"
#include "scenes/frame/SceneFactory.h"

std::unique_ptr<eng::Scene> RestScene::createScene(const eng::SceneContext& context) {
  return scenes::sceneAround<RestScene>(context, std::nullopt);
}

bool RestScene::init() {
  // No banner: nothing asks for attention here.
  if (!preamble({.banner = scenes::Banner::Hide})) return false;
  context().audio().playBackgroundMusic(kMusic, true);
  evening = place(eng::Sprite::create("rest/evening.png"), "evening",
                  {visibleSize.width / 2, visibleSize.height / 2}, 0);
  // Where the title has it, so a grown-up finds it in the same corner.
  grownUpsButton =
      place(eng::Sprite::create("main page/grown-ups.png"), "grownUpsButton", {40, 40}, 1);
  return true;
}

bool RestScene::onTouchBegan(const eng::Touch& touch) {
  if (grownUpsButton->getBoundingBox().containsPoint(touch.location)) {
    click();
    bridge::openGrownUpsCorner();
  }
  return true;
}
