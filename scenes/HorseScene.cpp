#include "scenes/HorseScene.h"

#include "engine/actions/Actions.h"
#include "scenes/frame/SceneFactory.h"
#include "scenes/frame/Sounds.h"
#include "scenes/frame/WashStep.h"

using Button = scenes::ToolButton;

namespace {
// Where the hand rubs the cloth to: along the wet neck, well over a finger's
// width plus the real move away from where it comes out on the drops.
constexpr eng::Vec2 kClothRubEnd{390, 380};
}  // namespace

std::unique_ptr<eng::Scene> HorseScene::createScene(const eng::SceneContext& context) {
  return scenes::createScene<HorseScene>(context);
}

bool HorseScene::init() {
  if (!preamble()) return false;
  const eng::Vec2 centre{visibleSize.width / 2, visibleSize.height / 2};

  createFlowerShine();
  sky = place(eng::Sprite::create("hores seen/sky.png"), "sky", {480.8437f, 444.79477f}, -1);
  cloud1 = place(eng::Sprite::create("hores seen/cloud.png"), "cloud1", {141, 613}, -1);
  cloud1->runAction(eng::repeatForever(eng::seq(
      eng::moveTo(50, {1018, 613}), eng::moveTo(80, {-40, 613}), eng::moveTo(80, {1030, 613}))));
  cloud2 = place(eng::Sprite::create("hores seen/cloud.png"), "cloud2", {495, 524}, -1);
  cloud2->runAction(eng::repeatForever(eng::seq(
      eng::moveTo(32, {-40, 524}), eng::moveTo(50, {1018, 524}), eng::moveTo(50, {-40, 524}))));
  cloud3 = place(eng::Sprite::create("hores seen/cloud.png"), "cloud3", {861, 571}, -1);
  cloud3->runAction(eng::repeatForever(eng::seq(
      eng::moveTo(50, {-40, 571}), eng::moveTo(50, {1018, 571}), eng::moveTo(50, {-40, 571}))));
  background = place(eng::Sprite::create("hores seen/bg.png"), "background", centre, -1);

  // The soap's button answers from the start; each other waits for its step.
  const auto button = [this](const char* image, const char* name, eng::Vec2 at, int z,
                             Button::State start) {
    return Button(place(eng::Sprite::create(image), name, at, z), start, guideMarks);
  };
  soapButton =
      button("hores seen/b2-2.png", "soapButton", {85.15629f, 426.74228f}, 1, Button::State::Armed);
  soapButton.pulse();
  brushButton =
      button("hores seen/b4.png", "brushButton", {80.93786f, 301.94745f}, 5, Button::State::Locked);
  showerButton = button("hores seen/b1-3.png", "showerButton", {76.71956f, 175.15607f}, 1,
                        Button::State::Locked);
  clothButton =
      button("hores seen/b3.png", "clothButton", {76.71947f, 50.36132f}, 1, Button::State::Locked);

  cleanHorse =
      place(eng::Sprite::create("hores seen/final-hores.png"), "cleanHorse", {507, 277}, 1);
  cleanHorse->runAction(eng::fadeOut(0));
  dirtyHorse = place(eng::Sprite::create("hores seen/H-1.png"), "dirtyHorse", {507, 277}, 1);
  dirt = place(eng::Sprite::create("hores seen/dest-1.png"), "dirt", {512, 275}, 1);
  foam = place(eng::Sprite::create("hores seen/bubls.png"), "foam", {490.12415f, 306.02295f}, 1);
  foam->runAction(eng::fadeOut(0));

  const scenes::SoapAndShower tools = scenes::placeSoapAndShower(*this, centre, 5);
  soap = tools.soap;
  shower = tools.shower;
  showerSpray = tools.showerSpray;
  cloth = place(eng::Sprite::create("hores seen/cloth.png"), "cloth", centre, 5);
  cloth->setVisible(false);
  brush = place(eng::Sprite::create("hores seen/burash.png"), "brush", centre, 5);
  brush->setVisible(false);

  createNextButton(scenes::kNextButtonPosition, 0);
  waterDrops =
      place(eng::Sprite::create("hores seen/water-drop-2.png"), "waterDrops", {461, 373}, 1);
  waterDrops->runAction(eng::fadeOut(0));
  // Over the tools, hidden until a tool comes out.
  createHand(centre, false);

  using scenes::coversMiddle;
  setToolSteps({{
      {&soapButton, soap, dirt->getPosition(), coversMiddle(soap, dirt, scenes::kSoapReach),
       washing({dirt, 1.5, foam, 1.5}, soapButton)},
      {&brushButton, brush, dirtyHorse->getPosition(), coversMiddle(brush, dirtyHorse),
       washing({dirtyHorse, 3, cleanHorse, 1.5}, brushButton)},
      // Held by its rose, it comes out over the foam; the hand takes it up
      // and to the right, where the foam is under it for a finger anywhere
      // near.
      {&showerButton, shower, foam->getPosition() + eng::Vec2{70, 74}, coversMiddle(shower, foam),
       washing({foam, 1.5, waterDrops, 1.5}, showerButton), showerSpray},
      // Anywhere on the wet coat dries it.
      {&clothButton, cloth, kClothRubEnd, scenes::liesOn(cloth, waterDrops),
       washing({waterDrops, 2}, clothButton)},
  }});
  return true;
}
