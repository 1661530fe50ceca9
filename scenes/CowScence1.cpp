#include "scenes/CowScence1.h"

#include "engine/actions/Actions.h"
#include "scenes/CowScene2.h"
#include "scenes/frame/SceneFactory.h"
#include "scenes/frame/Sounds.h"
#include "scenes/frame/WashStep.h"

using namespace eng;
using scenes::pickUpTool;
using scenes::Pulse;
using scenes::ToolButton;
using scenes::ToolStage;
using scenes::washWith;

namespace {
// The soap button's first call is a gentle shrink; every later button grows.
constexpr Pulse kSoapButtonPulse{0.8f, 0.5, 0.3};
}  // namespace

std::unique_ptr<Scene> CowScence1::createScene() {
  return scenes::createScene<CowScence1>();
}

bool CowScence1::init() {
  if (!preamble(Banner::Hide)) return false;
  const Vec2 centre{visibleSize.width / 2, visibleSize.height / 2};

  createFlowerShine();
  sky = place(Sprite::create("cow seen1/sky.png"), "sky", {480.8437f, 444.79477f}, -1);
  cloud = place(Sprite::create("cow seen1/cloud.png"), "cloud", centre, 0);
  background = place(Sprite::create("cow seen1/bg1.png"), "background", centre, -1);

  // Tags: at start, armed, after the tap.
  const auto button = [this](const char* image, const char* name, Vec2 at, ToolStage stage) {
    return ToolButton(place(Sprite::create(image), name, at, 1), stage);
  };
  soapButton = button("cow seen1/botton2.png", "soapButton", {85.15629f, 426.74228f}, {1, 1, 2});
  soapButton.pulse(kSoapButtonPulse);
  createNextButton(scenes::kNextButtonPosition, 9);
  showerButton =
      button("cow seen1/botton1.png", "showerButton", {80.93786f, 301.94745f}, {1, 2, 3});
  towelButton = button("cow seen1/botton3.png", "towelButton", {76.71956f, 175.15607f}, {1, 3, 2});
  engButton = button("cow seen1/botton4.png", "engButton", {76.71947f, 50.36132f}, {1, 4, 3});

  cow = place(Sprite::create("cow seen1/final-cow.png"), "cow", {492.65503f, 286.0558f}, 1);
  dirt = place(Sprite::create("cow seen1/dest.png"), "dirt", {502.77924f, 280.06564f}, 1);
  foam = place(Sprite::create("cow seen1/bubiles.png"), "foam", {490.12415f, 306.02295f}, 1);
  foam->runAction(fadeOut(0));

  const scenes::SoapAndShower tools = scenes::placeSoapAndShower(*this, centre, 5);
  soap = tools.soap;
  shower = tools.shower;
  showerSpray = tools.showerSpray;
  towel = place(Sprite::create("cow seen1/tawal.png"), "towel", centre, 5);
  towel->setVisible(false);
  engTool = place(Sprite::create("cow seen1/eng.png"), "engTool", centre, 5);
  engTool->setVisible(false);

  waterDrops = place(Sprite::create("cow seen1/water-drop-1.png"), "waterDrops",
                     {487.59323f, 281.06403f}, 1);
  waterDrops->runAction(fadeOut(0));
  return true;
}

bool CowScence1::onTouchBegan(const Touch& touch) {
  const Vec2 location = touchLocation(touch);
  // The buttons unlock one another; each takes only its own armed tag.
  if (soapButton.take(location)) soap->setVisible(true);
  if (showerButton.take(location)) shower->setVisible(true);
  if (towelButton.take(location)) towel->setVisible(true);
  if (engButton.take(location)) engTool->setVisible(true);

  if (pickUpTool(soap, location)) soapSelected = true;
  if (pickUpTool(shower, location)) {
    showerSelected = true;
    showerSpray->resetSystem();
  }
  if (pickUpTool(towel, location)) towelSelected = true;
  if (pickUpTool(engTool, location)) engSelected = true;
  if (nextButtonHit(location) && nextButton->isVisible()) {
    click();
    goTo<CowScene2>();
  }
  return true;
}

void CowScence1::onTouchMoved(const Touch& touch) {
  const Vec2 location = touchLocation(touch);
  if (soapSelected && washWith(soap, location, {dirt, 1.5, foam, 1.5}, soapButton)) {
    soapDone = true;
  }
  if (showerSelected && washWith(shower, location, {foam, 1.5, waterDrops, 1.5}, showerButton)) {
    showerDone = true;
  }
  if (towelSelected && washWith(towel, location, {waterDrops, 2}, towelButton)) towelDone = true;
  if (engSelected) {
    engTool->setPosition(location);
    if (engTool->getBoundingBox().intersectsRect(cow->getBoundingBox())) {
      engDone = true;
      waterDrops->runAction(fadeOut(2));
      engButton.stop();
    }
  }
  // Once shown, the button keeps its one pulse however long the drag goes on.
  if (engDone) showNextButton();
}

void CowScence1::onTouchEnded(const Touch&) {
  // Every release celebrates, done or not; only a finished step moves on.
  if (soapSelected) {
    celebrate();
    soapSelected = false;
    if (soapDone) {
      soap->setVisible(false);
      showerButton.arm();
    }
  }
  if (showerSelected) {
    celebrate();
    showerSelected = false;
    showerSpray->stopSystem();
    if (showerDone) {
      shower->setVisible(false);
      towelButton.arm();
    }
  }
  if (towelSelected) {
    celebrate();
    towelSelected = false;
    if (towelDone) {
      towel->setVisible(false);
      engButton.arm();
    }
  }
  if (engSelected) {
    celebrate();
    engSelected = false;
    if (engDone) engTool->setVisible(false);
  }
}
