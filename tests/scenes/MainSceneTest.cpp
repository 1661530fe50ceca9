/*
 * Opens the title scene in a simulated game and checks what a child or grown-up would see, hear or
 * set off there. Time moves only when a test steps frames, so animation checks name exact moments
 * counted from the opening. Touches and keys go in through the fixture, and results are read back
 * from nodes, recorded sounds, host calls, log lines and the running scene's name. Opening the
 * title already starts music and calls the host, so tests that count a tap's effects clear the
 * records just before it. Host switches are set before the step that should notice them.
 */
#include "scenes/Circuit.h"
#include "scenes/MainScene.h"
#include "tests/scenes/SceneFixture.h"

namespace {

class Title : public scenetest::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    start(MainScene::createScene(context()));
  }
};

TEST_F(Title, StartsTheLoopingMusicAndShowsTheBanner) {
  ASSERT_EQ(music.size(), 1u);
  EXPECT_EQ(music[0], (std::pair<std::string, bool>{"sound/mainmenu.mp3", true}));
  EXPECT_EQ(hostCount(bridge::kShowAddBanner), 1u);
  EXPECT_EQ(hostCount(bridge::kHideAddBanner), 0u);
  EXPECT_EQ(sceneName(), "MainScene");
}

// Nothing resets the clock between checks, so they fall at 1, 2, 2.4 and 2.9 s after the opening.
// The title swings between +5 and -5 degrees and is at an extreme at 1 s and again at 2 s.
TEST_F(Title, TitleRocksPlayPulsesAndTheEyesBlink) {
  seconds(1);
  EXPECT_NEAR(node("title")->getRotation(), 5, 0.01);
  seconds(1);
  EXPECT_NEAR(node("title")->getRotation(), -5, 0.01);
  // 2 s is three whole pulses and 0.2 s of growing: 1 + 0.2 × 0.2 / 0.3.
  EXPECT_NEAR(node("playButton")->getScale(), 1.0 + 0.2 * 0.2 / 0.3, 1e-3);
  // The blink: hidden at each cycle's start, back after 1 s, for 0.3 s.
  seconds(0.4);  // 2.4 s = 1.6 + 0.8: hidden
  EXPECT_EQ(node("blinkingLayer")->getOpacity(), 0);
  seconds(0.5);  // 2.9 s: 1.3 s into the cycle, fully back
  EXPECT_EQ(node("blinkingLayer")->getOpacity(), 255);
}

TEST_F(Title, EyesLookLeftThenRight) {
  // Read before any time passes, so the checks measure a shift from the resting place: 4 left at 2
  // s, 4 right at 12 s, back at 20 s. Moving the layer in the scene needs no new numbers here.
  const float x = node("lookingLayer")->getPosition().x;
  seconds(2);
  EXPECT_NEAR(node("lookingLayer")->getPosition().x, x - 4, 1e-3);
  seconds(10);
  EXPECT_NEAR(node("lookingLayer")->getPosition().x, x + 4, 1e-3);
  seconds(8);
  EXPECT_NEAR(node("lookingLayer")->getPosition().x, x, 1e-3);
}

TEST_F(Title, PlayLeadsToTheLoadingOfTheFirstHalfEvenAfterACircuit) {
  // The second half's loading screen has run before.
  host.setInterstitialClosed(true);
  // With the interstitial already closed, the loading screen moves on within the single frame that
  // start() runs, so BirdHouse is what shows.
  start(scenes::enterStop(context(), scenes::nextStop(*scenes::firstStopOf("HenEggsIncubation"))));
  EXPECT_EQ(sceneName(), "BirdHouse");
  // Open again, so that the next loading screen waits and its name can be checked after the tap's
  // two frames.
  host.setInterstitialClosed(false);
  start(MainScene::createScene(context()));
  clearRecords();
  tap("playButton");
  EXPECT_EQ(sceneName(), "LoadingScene");
  EXPECT_EQ(soundCount("sound/btnclick.wav"), 1u);
  // Closing the interstitial is what lets the loading screen go on. VegWash rather than BirdHouse
  // proves that the earlier visit to the second half left nothing behind.
  host.setInterstitialClosed(true);
  frames(1);
  EXPECT_EQ(sceneName(), "VegWash");
}

TEST_F(Title, StoreButtonsClickAndAskTheHostToOpenAnHttpsAddress) {
  for (const char* button : {"moreGamesButton", "rateUsButton"}) {
    clearRecords();
    tap(button);
    EXPECT_EQ(soundCount("sound/btnclick.wav"), 1u) << button;
    // Fatal on purpose: the lines below index the first call, which must exist.
    ASSERT_EQ(host.calls().size(), 1u) << button;
    EXPECT_EQ(host.calls()[0].method, bridge::kOpenURL.name);
    ASSERT_TRUE(host.calls()[0].arg.has_value());
    // Just the scheme is checked, so the address itself can change without touching this test.
    EXPECT_TRUE(host.calls()[0].arg->starts_with("https://")) << *host.calls()[0].arg;
    EXPECT_EQ(sceneName(), "MainScene");
  }
}

TEST_F(Title, StoreButtonWithoutTheHostMethodOnlyClicks) {
  // A call to a missing method leaves no record in the host, so the list stays empty, while the
  // click shows that the button itself still answered.
  host.setMissing(bridge::kOpenURL.name);
  clearRecords();
  tap("rateUsButton");
  EXPECT_EQ(soundCount("sound/btnclick.wav"), 1u);
  EXPECT_TRUE(host.calls().empty());
}

TEST_F(Title, TouchMissingEveryButtonDoesNothing) {
  clearRecords();
  tap({880, 600});
  EXPECT_TRUE(sounds.empty());
  EXPECT_TRUE(host.calls().empty());
  EXPECT_EQ(sceneName(), "MainScene");
}

TEST_F(Title, TheGrownUpsButtonAsksTheHostForItsCornerAndStaysQuietlyAside) {
  clearRecords();
  tap("grownUpsButton");
  EXPECT_EQ(soundCount("sound/btnclick.wav"), 1u);
  ASSERT_EQ(host.calls().size(), 1u);
  EXPECT_EQ(host.calls()[0].method, "openGrownUpsCorner");
  EXPECT_EQ(sceneName(), "MainScene");
  // Big enough for a grown-up's fingertip on a phone, yet still and clear of
  // every other button, so no child's tap on play or the store buttons lands on it.
  const eng::Rect box = node("grownUpsButton")->getBoundingBox();
  EXPECT_GE(box.size.width, 80);
  EXPECT_GE(box.size.height, 80);
  for (const char* other : {"playButton", "moreGamesButton", "rateUsButton"}) {
    EXPECT_FALSE(box.intersectsRect(node(other)->getBoundingBox())) << other;
  }
  seconds(2);
  // Compared exactly: about 2 s after the opening the pulsing play button is near scale 1.13, so a
  // similar pulse here would change the box.
  EXPECT_EQ(node("grownUpsButton")->getBoundingBox(), box) << "it does not pulse";
}

TEST_F(Title, TheGrownUpsButtonWithoutACornerInTheHostOnlyClicks) {
  host.setMissing("openGrownUpsCorner");
  clearRecords();
  tap("grownUpsButton");
  EXPECT_EQ(soundCount("sound/btnclick.wav"), 1u);
  EXPECT_TRUE(host.calls().empty());
  EXPECT_EQ(sceneName(), "MainScene");
}

// Key 6 is released twice and key 40 once. That makes two dialog requests but three log lines: the
// host is asked again on a repeat, and key 40 is logged without reaching it.
TEST_F(Title, BackKeyAsksForTheExitDialogAndAnyKeyLogs) {
  key(6);
  key(6);
  key(40);
  EXPECT_EQ(hostCount(bridge::kShowExitDialogue), 2u);
  EXPECT_EQ(std::count(logLines.begin(), logLines.end(), "You pressed back button"), 3);
  EXPECT_EQ(sceneName(), "MainScene");
  EXPECT_FALSE(eng::SceneManager::instance().isPaused());
}

TEST_F(Title, StarParticlesAreStoppedAndShowNothing) {
  // Gives an emitter that was still running time to put out particles, so a count of zero means
  // something.
  seconds(2);
  auto* stars = dynamic_cast<eng::ParticleSystem*>(node("starParticles"));
  ASSERT_NE(stars, nullptr);
  EXPECT_EQ(stars->getParticleCount(), 0u);
  EXPECT_EQ(stars->getLocalZOrder(), 200);
}

// Where a grown-up has hidden the store (classroom mode, or no store at all).
class TitleWithoutStore : public scenetest::SceneTest {
 protected:
  // The order matters: the base set-up installs the host, and the switch must be on before the
  // scene is created, because the title asks about it while opening.
  void SetUp() override {
    SceneTest::SetUp();
    host.setStoreLinksHidden(true);
    start(MainScene::createScene(context()));
  }
};

TEST_F(TitleWithoutStore, TheStoreButtonsAreGoneAndTheirPlacesDoNothing) {
  // Must come before the loop, whose clearRecords() would wipe this call.
  EXPECT_EQ(host.count(bridge::kAreStoreLinksHidden.name), 1u) << "asked once, as the title opens";
  for (const char* button : {"moreGamesButton", "rateUsButton"}) {
    EXPECT_FALSE(node(button)->isVisible()) << button;
    clearRecords();
    // The node is still found while hidden, so its box gives the place to press.
    tap(button);
    EXPECT_TRUE(sounds.empty()) << button;
    EXPECT_EQ(host.count(bridge::kOpenURL.name), 0u) << button;
  }
  tap("playButton");
  EXPECT_EQ(soundCount("sound/btnclick.wav"), 1u) << "play works as ever";
}

TEST_F(Title, StoreButtonsHiddenInTheCornerAreGoneAtTheNextTouch) {
  EXPECT_TRUE(node("rateUsButton")->isVisible());
  tap("grownUpsButton");
  host.setStoreLinksHidden(true);  // the grown-up's switch, in the corner over the title
  clearRecords();
  // One touch does both jobs: it makes the title notice the switch, and it is itself ignored, with
  // no click and no address opened. Both store buttons go, though just one was touched.
  tap("rateUsButton");
  EXPECT_FALSE(node("rateUsButton")->isVisible());
  EXPECT_FALSE(node("moreGamesButton")->isVisible());
  EXPECT_EQ(host.count(bridge::kOpenURL.name), 0u);
  EXPECT_TRUE(sounds.empty());
}

}  // namespace
