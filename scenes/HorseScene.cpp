#include "scenes/HorseScene.h"

#include "engine/actions/Actions.h"
#include "scenes/HenEggs.h"
#include "scenes/frame/SceneFactory.h"
#include "scenes/frame/Sounds.h"
#include "scenes/frame/WashStep.h"

using namespace eng;
using scenes::pickUpTool;
using scenes::ToolButton;
using scenes::ToolStage;
using scenes::washWith;

std::unique_ptr<Scene> HorseScene::createScene() {
  return scenes::createScene<HorseScene>();
}

bool HorseScene::init() {
  if (!preamble(Banner::Show)) return false;
  const Vec2 centre{visibleSize.width / 2, visibleSize.height / 2};

  createFlowerShine();
  sky = place(Sprite::create("hores seen/sky.png"), "sky", {480.8437f, 444.79477f}, -1);
  cloud1 = place(Sprite::create("hores seen/cloud.png"), "cloud1", {141, 613}, -1);
  cloud1->runAction(
      repeatForever(seq(moveTo(50, {1018, 613}), moveTo(80, {-40, 613}), moveTo(80, {1030, 613}))));
  cloud2 = place(Sprite::create("hores seen/cloud.png"), "cloud2", {495, 524}, -1);
  cloud2->runAction(
      repeatForever(seq(moveTo(32, {-40, 524}), moveTo(50, {1018, 524}), moveTo(50, {-40, 524}))));
  cloud3 = place(Sprite::create("hores seen/cloud.png"), "cloud3", {861, 571}, -1);
  cloud3->runAction(
      repeatForever(seq(moveTo(50, {-40, 571}), moveTo(50, {1018, 571}), moveTo(50, {-40, 571}))));
  background = place(Sprite::create("hores seen/bg.png"), "background", centre, -1);

  // Tags: at start, armed, after the tap.
  const auto button = [this](const char* image, const char* name, Vec2 at, int z, ToolStage stage) {
    return ToolButton(place(Sprite::create(image), name, at, z), stage, guideMarks);
  };
  soapButton = button("hores seen/b2-2.png", "soapButton", {85.15629f, 426.74228f}, 1, {1, 1, 2});
  soapButton.pulse();
  // No tag at all: the brush stays locked until the soap step arms it.
  brushButton = button("hores seen/b4.png", "brushButton", {80.93786f, 301.94745f}, 5, {-1, 2, 3});
  showerButton =
      button("hores seen/b1-3.png", "showerButton", {76.71956f, 175.15607f}, 1, {1, 3, 2});
  clothButton = button("hores seen/b3.png", "clothButton", {76.71947f, 50.36132f}, 1, {1, 4, 2});

  cleanHorse = place(Sprite::create("hores seen/final-hores.png"), "cleanHorse", {507, 277}, 1);
  cleanHorse->runAction(fadeOut(0));
  dirtyHorse = place(Sprite::create("hores seen/H-1.png"), "dirtyHorse", {507, 277}, 1);
  dirt = place(Sprite::create("hores seen/dest-1.png"), "dirt", {512, 275}, 1);
  foam = place(Sprite::create("hores seen/bubls.png"), "foam", {490.12415f, 306.02295f}, 1);
  foam->runAction(fadeOut(0));

  const scenes::SoapAndShower tools = scenes::placeSoapAndShower(*this, centre, 5);
  soap = tools.soap;
  shower = tools.shower;
  showerSpray = tools.showerSpray;
  cloth = place(Sprite::create("hores seen/cloth.png"), "cloth", centre, 5);
  cloth->setVisible(false);
  brush = place(Sprite::create("hores seen/burash.png"), "brush", centre, 5);
  brush->setVisible(false);

  createNextButton(scenes::kNextButtonPosition, 0);
  waterDrops = place(Sprite::create("hores seen/water-drop-2.png"), "waterDrops", {461, 373}, 1);
  waterDrops->runAction(fadeOut(0));
  // Over the tools, hidden until a tool comes out.
  createHand(centre, false);
  return true;
}

bool HorseScene::onTouchBegan(const Touch& touch) {
  const Vec2 location = touchLocation(touch);
  // The buttons unlock one another; each takes only its own armed tag. The
  // hand then shows the tool that came out, and where it goes once held.
  if (soapButton.take(location)) handOut(soap);
  if (brushButton.take(location)) handOut(brush);
  if (showerButton.take(location)) handOut(shower);
  if (clothButton.take(location)) handOut(cloth);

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
  if (pickUpTool(cloth, location)) {
    takenAt = location;
    clothSelected = true;
    pointHandAt(waterDrops->getPosition());
  }
  if (pickUpTool(brush, location)) {
    takenAt = location;
    brushSelected = true;
    pointHandAt(dirtyHorse->getPosition());
  }
  if (nextButtonHit(location) && nextButton->isVisible()) {
    click();
    goTo<HenEggs>();
  }
  return true;
}

void HorseScene::handOut(Sprite* tool) {
  tool->setVisible(true);
  pointHandAt(tool->getPosition());
}

void HorseScene::onTouchMoved(const Touch& touch) {
  const Vec2 location = touchLocation(touch);
  if (soapSelected && washWith(soap, location, takenAt, {dirt, 1.5, foam, 1.5}, soapButton)) {
    soapDone = true;
  }
  if (showerSelected &&
      washWith(shower, location, takenAt, {foam, 1.5, waterDrops, 1.5}, showerButton)) {
    showerDone = true;
  }
  if (brushSelected &&
      washWith(brush, location, takenAt, {dirtyHorse, 3, cleanHorse, 1.5}, brushButton)) {
    brushDone = true;
  }
  if (clothSelected && washWith(cloth, location, takenAt, {waterDrops, 2}, clothButton)) {
    clothDone = true;
    // Once shown, the button keeps its one pulse however long the drag goes on.
    showNextButton();
  }
}

void HorseScene::onTouchEnded(const Touch&) {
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
  letGo(soapSelected, soapDone, soap, &brushButton);
  letGo(brushSelected, brushDone, brush, &showerButton);
  letGo(showerSelected, showerDone, shower, &clothButton);
  letGo(clothSelected, clothDone, cloth, nullptr);
}
