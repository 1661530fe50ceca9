#include "scenes/CowScence1.h"

#include "engine/actions/Actions.h"
#include "scenes/frame/SceneFactory.h"
#include "scenes/frame/Sounds.h"
#include "scenes/frame/WashStep.h"

using Button = scenes::ToolButton;

namespace {
// Where the hand carries the towel and the bell: a rub across the wet back,
// and the chest under the chin. Both come out over the cow, so each carry
// ends well over a finger's width plus the real move away from the centre.
constexpr eng::Vec2 kTowelRubEnd{580, 300};
constexpr eng::Vec2 kBellOnTheChest{420, 280};
}  // namespace

std::unique_ptr<eng::Scene> CowScence1::createScene(const eng::SceneContext& context) {
  return scenes::createScene<CowScence1>(context);
}

bool CowScence1::init() {
  if (!preamble({.banner = scenes::Banner::Hide})) return false;
  const eng::Vec2 centre{visibleSize.width / 2, visibleSize.height / 2};

  createFlowerShine();
  sky = place(eng::Sprite::create("cow seen1/sky.png"), "sky", {480.8437f, 444.79477f}, -1);
  cloud = place(eng::Sprite::create("cow seen1/cloud.png"), "cloud", centre, 0);
  background = place(eng::Sprite::create("cow seen1/bg1.png"), "background", centre, -1);

  // The soap's button answers from the start; each other waits for its step.
  const auto button = [this](const char* image, const char* name, eng::Vec2 at,
                             Button::State start) {
    return Button(place(eng::Sprite::create(image), name, at, 1), start, guideMarks);
  };
  soapButton =
      button("cow seen1/botton2.png", "soapButton", {85.15629f, 426.74228f}, Button::State::Armed);
  soapButton.pulse();
  createNextButton(scenes::kNextButtonPosition, 9);
  showerButton = button("cow seen1/botton1.png", "showerButton", {80.93786f, 301.94745f},
                        Button::State::Locked);
  towelButton = button("cow seen1/botton3.png", "towelButton", {76.71956f, 175.15607f},
                       Button::State::Locked);
  engButton =
      button("cow seen1/botton4.png", "engButton", {76.71947f, 50.36132f}, Button::State::Locked);

  cow = place(eng::Sprite::create("cow seen1/final-cow.png"), "cow", {492.65503f, 286.0558f}, 1);
  dirt = place(eng::Sprite::create("cow seen1/dest.png"), "dirt", {502.77924f, 280.06564f}, 1);
  foam = place(eng::Sprite::create("cow seen1/bubiles.png"), "foam", {490.12415f, 306.02295f}, 1);
  foam->runAction(eng::fadeOut(0));

  const scenes::SoapAndShower tools = scenes::placeSoapAndShower(*this, centre, 5);
  soap = tools.soap;
  shower = tools.shower;
  showerSpray = tools.showerSpray;
  towel = place(eng::Sprite::create("cow seen1/tawal.png"), "towel", centre, 5);
  towel->setVisible(false);
  engTool = place(eng::Sprite::create("cow seen1/eng.png"), "engTool", centre, 5);
  engTool->setVisible(false);

  waterDrops = place(eng::Sprite::create("cow seen1/water-drop-1.png"), "waterDrops",
                     {487.59323f, 281.06403f}, 1);
  waterDrops->runAction(eng::fadeOut(0));
  // Over the tools, hidden until a tool comes out.
  createHand(centre, false);

  // The last tool goes on the cow and dries off the drops.
  const auto bellOn = [this] {
    waterDrops->runAction(eng::fadeOut(2));
    engButton.stop();
  };
  using scenes::coversMiddle;
  setToolSteps({{
      {&soapButton, soap, dirt->getPosition(), coversMiddle(soap, dirt, scenes::kSoapReach),
       washing({dirt, 1.5, foam, 1.5}, soapButton)},
      // Held by its rose, it comes out over the foam; the hand takes it up
      // and to the right, where the foam is under it for a finger anywhere
      // near.
      {&showerButton, shower, foam->getPosition() + eng::Vec2{70, 74}, coversMiddle(shower, foam),
       washing({foam, 1.5, waterDrops, 1.5}, showerButton), showerSpray},
      // Anywhere on the wet cow dries it.
      {&towelButton, towel, kTowelRubEnd, scenes::liesOn(towel, waterDrops),
       washing({waterDrops, 2}, towelButton)},
      {&engButton, engTool, kBellOnTheChest, scenes::meets(engTool, cow), bellOn},
  }});
  return true;
}
