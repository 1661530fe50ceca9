/*
 * Builds the title screen once in init and from then on acts only when a touch begins, testing its
 * location against the bounding boxes of the buttons. The looping animations are started during
 * init and need no further driving. The host decides whether the store buttons show, and
 * askedForCorner carries the need to ask it again from the touch that opens the grown-ups' corner
 * to the next one.
 */
#include "scenes/MainScene.h"

#include "bridge/Host.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioPlayer.h"
#include "scenes/frame/Pulse.h"
#include "scenes/frame/SceneFactory.h"
#include "scenes/frame/Sounds.h"

namespace {
// In the query string the plus sign stands for a space.
constexpr const char* kDeveloperPage =
    "https://play.google.com/store/apps/developer?id=Brindlewick+Farm";
constexpr const char* kAppPage =
    "https://play.google.com/store/apps/details?id=farm.brindlewick.game";
}  // namespace

std::unique_ptr<eng::Scene> MainScene::createScene(const eng::SceneContext& context) {
  return scenes::createScene<MainScene>(context);
}

bool MainScene::init() {
  if (!preamble()) return false;
  context().audio().playBackgroundMusic(scenes::kTitleMusic, true);

  const eng::Vec2 centre{visibleSize.width / 2, visibleSize.height / 2};
  sky = place(eng::Sprite::create("main page/sky.png"), "sky", {480, 438.80457f}, 0);
  cloud1 = place(eng::Sprite::create("main page/cloud.png"), "cloud1", {122.27835f, 557.6095f}, 0);
  cloud2 = place(eng::Sprite::create("main page/cloud.png"), "cloud2", {505.31042f, 545.6292f}, 0);
  background = place(eng::Sprite::create("main page/bg.png"), "background", centre, 0);

  title =
      place(eng::Sprite::create("main page/Tital-name.png"), "title", {311.26346f, 392.84726f}, 0);
  title->runAction(scenes::rockForever({5, 1}));

  playButton =
      place(eng::Sprite::create("main page/button.png"), "playButton", {480.84366f, 196.2036f}, 0);
  startPulse(playButton, {1.2f, 0.3, 0.3});

  moreGamesButton = place(eng::Sprite::create("main page/more-games-button.png"), "moreGamesButton",
                          {307, 32}, 0);
  moreGamesButton->setScale(1.3f);
  rateUsButton = place(eng::Sprite::create("main page/rate-us.png"), "rateUsButton", {406, 34}, 0);
  rateUsButton->setScale(1.3f);
  // Must follow the creation of both store buttons, since it dereferences them.
  showStoreButtons();
  // Quiet on purpose: grey, small, still, in the corner a child's eye skips.
  grownUpsButton =
      place(eng::Sprite::create("main page/grown-ups.png"), "grownUpsButton", {40, 40}, 0);

  characters = place(eng::Sprite::create("main page/characters/characters.png"), "characters",
                     {782.03845f, 86.38426f}, 0);
  characterBackLayer = place(eng::Sprite::create("main page/characters/cr_02.png"),
                             "characterBackLayer", {221.83307f, 519.67126f}, -1, characters);
  lookingLayer = place(eng::Sprite::create("main page/characters/cr_06.png"), "lookingLayer",
                       {221.83307f, 519.67126f}, -1, characters);
  // The resting place is read once and every target is worked out from it, so the loop can't
  // drift. With x at about 221.8 the layer goes to 217.8, back, to 225.8 and back, each move
  // taking 2 s with a 3 s hold: 20 s a round.
  const eng::Vec2 look = lookingLayer->getPosition();
  lookingLayer->runAction(eng::repeatForever(
      eng::seq(eng::moveTo(2, {look.x - 4, look.y}), eng::delayTime(3), eng::moveTo(2, look),
               eng::delayTime(3), eng::moveTo(2, {look.x + 4, look.y}), eng::delayTime(3),
               eng::moveTo(2, look), eng::delayTime(3))));
  blinkingLayer = place(eng::Sprite::create("main page/characters/cr_14.png"), "blinkingLayer",
                        {226.89526f, 524.66296f}, 15, characters);
  // The zero-length fade hides the layer at once; it stays hidden for 1 s, fades in over 0.3 s and
  // holds for 0.3 s, so a round lasts 1.6 s.
  blinkingLayer->runAction(eng::repeatForever(
      eng::seq(eng::fadeOut(0), eng::delayTime(1), eng::fadeIn(0.3), eng::delayTime(0.3))));

  createStarParticals();
  return true;
}

void MainScene::createStarParticals() {
  const eng::Vec2 origin = context().visibleOrigin();
  starParticles =
      place(eng::ParticleSystem::create("ParticalSystem/flowerShine.plist"), "starParticles",
            {visibleSize.width / 2 + origin.x, visibleSize.height / 2 + origin.y}, 200);
  // Stopped as soon as it is placed, so the title opens without the effect running.
  starParticles->stopSystem();
}

void MainScene::showStoreButtons() {
  // Asked afresh on each call and not stored, so the buttons' visibility is the only record of the
  // answer.
  const bool shown = !bridge::areStoreLinksHidden();
  moreGamesButton->setVisible(shown);
  rateUsButton->setVisible(shown);
}

bool MainScene::onTouchBegan(const eng::Touch& touch) {
  const eng::Vec2 location = touch.location;
  if (playButton->getBoundingBox().containsPoint(location)) {
    click();
    goToNext();
  }
  // The corner may have hidden them while it was open over the title.
  if (askedForCorner) {
    askedForCorner = false;
    // Runs ahead of the store button tests, so this same touch already obeys the host's new
    // answer.
    showStoreButtons();
  }
  // A hidden sprite still has a bounding box, so visibility has to be tested as well.
  if (moreGamesButton->isVisible() && moreGamesButton->getBoundingBox().containsPoint(location)) {
    click();
    openURL(kDeveloperPage);
  }
  if (rateUsButton->isVisible() && rateUsButton->getBoundingBox().containsPoint(location)) {
    click();
    openURL(kAppPage);
  }
  if (grownUpsButton->getBoundingBox().containsPoint(location)) {
    click();
    bridge::openGrownUpsCorner();
    // The check of this flag has already passed for this touch, so the next one does the refresh.
    askedForCorner = true;
  }
  return true;
}

void MainScene::openURL(const char* address) {
  bridge::openURL(address);
}
