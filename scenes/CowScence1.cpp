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
    return ToolButton(place(Sprite::create(image), name, at, 1), stage, guideMarks);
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
  // Over the tools, hidden until a tool comes out.
  createHand(centre, false);
  return true;
}

bool CowScence1::onTouchBegan(const Touch& touch) {
  const Vec2 location = touchLocation(touch);
  // The buttons unlock one another; each takes only its own armed tag. The
  // hand then shows the tool that came out, and where it goes once held.
  if (soapButton.take(location)) handOut(soap);
  if (showerButton.take(location)) handOut(shower);
  if (towelButton.take(location)) handOut(towel);
  if (engButton.take(location)) handOut(engTool);

  if (pickUpTool(soap, location)) {
    takenAt = location;
    soapSelected = true;
    pointHandAt(dirt->getPosition());
  }
  if (pickUpTool(shower, location)) {
    takenAt = location;
    showerSelected = true;
    showerSpray->resetSystem();
    // Held by its rose, it reaches the foam from up and to the right, a real
    // move away from where it came out over the foam.
    pointHandAt(foam->getPosition() + Vec2{70, 74});
  }
  if (pickUpTool(towel, location)) {
    takenAt = location;
    towelSelected = true;
    pointHandAt(waterDrops->getPosition());
  }
  if (pickUpTool(engTool, location)) {
    takenAt = location;
    engSelected = true;
    pointHandAt(cow->getPosition());
  }
  if (nextButtonHit(location) && nextButton->isVisible()) {
    click();
    goTo<CowScene2>();
  }
  return true;
}

void CowScence1::handOut(Sprite* tool) {
  tool->setVisible(true);
  pointHandAt(tool->getPosition());
}

void CowScence1::onTouchMoved(const Touch& touch) {
  const Vec2 location = touchLocation(touch);
  if (soapSelected && washWith(soap, location, takenAt, {dirt, 1.5, foam, 1.5}, soapButton)) {
    soapDone = true;
  }
  if (showerSelected &&
      washWith(shower, location, takenAt, {foam, 1.5, waterDrops, 1.5}, showerButton)) {
    showerDone = true;
  }
  if (towelSelected && washWith(towel, location, takenAt, {waterDrops, 2}, towelButton))
    towelDone = true;
  if (engSelected) {
    engTool->setPosition(location);
    if (scenes::carriedFar(takenAt, location) &&
        engTool->getBoundingBox().intersectsRect(cow->getBoundingBox())) {
      engDone = true;
      waterDrops->runAction(fadeOut(2));
      engButton.stop();
    }
  }
  // Once shown, the button keeps its one pulse however long the drag goes on.
  if (engDone) showNextButton();
}

void CowScence1::onTouchEnded(const Touch&) {
  // Only a finished step sparkles and moves on; a tool let go short stays
  // where it was let go, and the hand shows it there again.
  const auto letGo = [this](bool& selected, bool done, Sprite* tool, ToolButton* next) {
    if (!selected) return;
    selected = false;
    if (!done) {
      pointHandAt(tool->getPosition());
      return;
    }
    celebrate();
    tool->setVisible(false);
    hand->setVisible(false);
    if (next) next->arm();
  };
  if (showerSelected) showerSpray->stopSystem();
  letGo(soapSelected, soapDone, soap, &showerButton);
  letGo(showerSelected, showerDone, shower, &towelButton);
  letGo(towelSelected, towelDone, towel, &engButton);
  letGo(engSelected, engDone, engTool, nullptr);
}
