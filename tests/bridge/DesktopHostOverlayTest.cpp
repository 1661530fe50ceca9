// The desktop host's overlay: what it draws in each state, what it does with
// clicks and keys, the real opening of a link through xdg-open, and a
// screenshot of every state (written to BW_OVERLAY_SHOTS_DIR).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/ChorePictures.h"
#include "bridge/Host.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Preloader.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Sprite.h"
#include "platform/headless/Offscreen.h"
#include "platform/sdl/DesktopHostOverlay.h"
#include "tests/support/FreshGlobals.h"

namespace {

using bridge::DesktopHost;
using bridge::DesktopHostOptions;
using platform::DesktopHostOverlay;

// Builds a bare mouse event. Its own x and y stay zero, because handleEvent() is given the design
// point separately. The motion and button events share one union, so only the member that fits the
// type is filled: a button written into a motion event would land in its other fields.
SDL_Event mouseEvent(Uint32 type, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.type = type;
  } else {
    e.button.type = type;
    e.button.button = button;
  }
  return e;
}

// Only the key's symbol is set; scancode, modifiers and the repeat count stay zero, so this is a
// plain first press or its release.
SDL_Event keyEvent(Uint32 type, SDL_Keycode key) {
  SDL_Event e{};
  e.type = type;
  e.key.type = type;
  e.key.keysym.sym = key;
  return e;
}

// Whether the overlay kept each half of a click for itself; false means that half is left for the
// game. The two are held apart so that a test can tell which half went through.
struct Consumed {
  bool down;
  bool up;
};

// Presses and releases the left button at one design point, y running up. No frame is drawn before
// or between, so where a window has just come or gone, draw one first or use clickButton().
Consumed click(DesktopHostOverlay& overlay, eng::Vec2 at) {
  const bool down = overlay.handleEvent(mouseEvent(SDL_MOUSEBUTTONDOWN), at);
  const bool up = overlay.handleEvent(mouseEvent(SDL_MOUSEBUTTONUP), at);
  return {down, up};
}

// Both events are sent before the results are joined, so a press that the overlay passes on still
// gets its release. True only when both were kept.
bool typeKey(DesktopHostOverlay& overlay, SDL_Keycode key) {
  const bool down = overlay.handleEvent(keyEvent(SDL_KEYDOWN, key), {});
  const bool up = overlay.handleEvent(keyEvent(SDL_KEYUP, key), {});
  return down && up;
}

// A frame drawn: the windows as the host's state now shows them, which is
// what a click can land on.
const eng::Node& shown(DesktopHostOverlay& overlay) {
  // The list is thrown away: the frame is drawn for its effect on the node tree, where a window is
  // made when it first shows and is then brought into line with the host's state.
  eng::DrawList list;
  overlay.draw(list);
  return overlay.root();
}

// Looks the button up by name after a fresh frame and clicks its centre. A name that is not on
// screen records a failure and gives false, so the empty optional is never read and the test can
// go on. True needs both halves of the click kept by the overlay.
bool clickButton(DesktopHostOverlay& overlay, const std::string& name) {
  shown(overlay);  // the grown-up looks, then clicks
  const auto at = overlay.buttonCentre(name);
  if (!at) {
    ADD_FAILURE() << name << " is not on screen";
    return false;
  }
  const Consumed c = click(overlay, *at);
  return c.down && c.up;
}

// SDL's keypad codes run from 1 to 9 with 0 after the 9, so 0 needs a case of its own: 7 becomes
// SDLK_KP_1 + 6, but the same sum for 0 would give the code before SDLK_KP_1, which is keypad
// Enter.
SDL_Keycode keypadKey(int digit) {
  return digit == 0 ? SDLK_KP_0 : static_cast<SDL_Keycode>(SDLK_KP_1 + digit - 1);
}

// Searches depth first, a node before its children, so the first of several equal names wins.
// Hidden nodes are found as well, which is why tests ask isVisible() separately; null means that
// no such node has been made. The pointer belongs to the tree.
const eng::Node* findNode(const eng::Node& node, const std::string& name) {
  if (node.getName() == name) {
    return &node;
  }
  for (const auto& child : node.getChildren()) {
    if (const eng::Node* found = findNode(*child, name)) {
      return found;
    }
  }
  return nullptr;
}

// Draws one frame and counts its quads; 0 means that no window shows. Like shown(), it also brings
// the node tree up to date, and some tests call it for that alone and drop the number.
std::size_t quadsOf(DesktopHostOverlay& overlay) {
  eng::DrawList list;
  overlay.draw(list);
  return list.quadCount();
}

// Each test keeps its host on its own stack and hands the address to the global bridge, so the
// globals are renewed on both sides of it. `opened` and `leaves` are filled by callbacks that hold
// `this`, which is sound because the fixture outlives the host in the test's body.
class OverlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::freshGlobals();
    eng::Assets::setRoot(BW_ASSET_DIR);
  }
  void TearDown() override { testsupport::freshGlobals(); }

  // The fixed seed keeps the gate's sums the same from run to run. Tests still read the answer
  // from the gate, so another seed would not break them.
  static DesktopHostOptions demo() {
    DesktopHostOptions options;
    options.demoAds = true;
    options.gateSeed = 11;
    return options;
  }
  // No adverts; answering "leave" is counted.
  DesktopHostOptions countingLeaves() {
    DesktopHostOptions options;
    options.leave = [this] { ++leaves; };
    return options;
  }

  // Call this after the overlay is made: the overlay's constructor installs the system browser as
  // the opener, and this one has to replace it, so that addresses land in `opened` and no browser
  // starts.
  void recordOpenedOn(DesktopHost& host) {
    host.setOpenAddress([this](const std::string& a) { opened.push_back(a); });
  }

  std::vector<std::string> opened;
  int leaves = 0;
};

// A picture that was never decoded has no entry in the counts, and that reads as 0.
int decodesOf(const std::string& picture) {
  const auto counts = eng::pictureDecodeCounts();
  const auto found = counts.find(picture);
  return found == counts.end() ? 0 : found->second;
}

// The windows' 74 pictures used to be decoded before the game's window
// existed; now each window decodes its own when it first opens, and every
// one of them loads from the built assets.
TEST_F(OverlayTest, EachWindowDecodesItsPicturesWhenItFirstOpensAndNotBefore) {
  // A picture still in the cache would open without a decode, and the counts expected below would
  // not come out.
  eng::Assets::clearTextureCache();
  DesktopHostOptions options = demo();
  options.chores = {"VegWash", "BirdHouse"};
  DesktopHost host(options);
  bridge::setHostChannel(&host);
  // Taken before the overlay is made, so that its constructor, and not only the first empty frame,
  // is held to decoding nothing.
  const auto before = eng::pictureDecodeCounts();
  DesktopHostOverlay overlay(host, app::chorePictures());
  EXPECT_EQ(quadsOf(overlay), 0u);
  EXPECT_EQ(eng::pictureDecodeCounts(), before) << "nothing shows, so nothing is decoded";

  // The steps run in order on one host, and each starts from the state the one before left: the
  // exit dialog closes the interstitial, the corner step answers the gate that the gate step
  // opened, and the about card needs the corner up.
  struct Step {
    const char* what;
    void (*open)(DesktopHost&);
    const char* window;   // a node the open window shows
    const char* picture;  // one of its pictures
  };
  const Step steps[] = {
      {"banner", [](DesktopHost&) { bridge::showAddBanner(); }, "demoBanner", "host/banner.png"},
      {"interstitial",
       [](DesktopHost&) {
         bridge::requestNewInterstitial();
         bridge::showAdmobInterstitial();
       },
       "demoInterstitial", "host/interstitial.png"},
      {"exit dialog",
       [](DesktopHost& h) {
         h.closeInterstitial();
         bridge::showExitDialogue();
       },
       "exitDialog", "host/panel.png"},
      {"gate",
       [](DesktopHost& h) {
         h.stayInGame();
         bridge::openGrownUpsCorner();
       },
       "parentalGate", "host/gate_panel.png"},
      {"corner",
       [](DesktopHost& h) {
         // The tens go in first: a sum of 42 is pressed as 42 / 10 = 4, then 42 % 10 = 2. The
         // second digit settles the gate and opens the corner.
         const int answer = h.gate()->answer();
         h.pressGateDigit(answer / 10);
         h.pressGateDigit(answer % 10);
       },
       "grownUpsCorner", "host/corner/panel.png"},
      {"about card", [](DesktopHost& h) { h.openAbout(); }, "aboutCard",
       "host/corner/about_card.png"},
  };
  // In round i the windows from i on must still be unmade. At i = 2, for example, the exit dialog,
  // the gate, the corner and the about card have no node and no decode yet; only then is the
  // dialog opened. A window that fetched a later one's listed picture would fail in the next
  // round.
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE(steps[i].what);
    for (std::size_t later = i; later < std::size(steps); ++later) {
      EXPECT_EQ(decodesOf(steps[later].picture), 0) << steps[later].picture;
      EXPECT_EQ(findNode(overlay.root(), steps[later].window), nullptr) << steps[later].window;
    }
    steps[i].open(host);
    // Drawing this frame is what makes the window, so its node can be looked up only afterwards.
    EXPECT_GT(quadsOf(overlay), 0u);
    const eng::Node* window = findNode(overlay.root(), steps[i].window);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(decodesOf(steps[i].picture), 1);
  }
  EXPECT_EQ(decodesOf("vagseen last/bg.png"), 1) << "the corner's chore pictures come with it";

  // Walks every node made so far, the hidden windows' too, because a picture that cannot be loaded
  // shows a placeholder instead of stopping the test. The floor of 30 sprites at the end keeps the
  // walk from passing on a nearly empty tree.
  int sprites = 0;
  std::vector<const eng::Node*> todo{&overlay.root()};
  while (!todo.empty()) {
    const eng::Node* node = todo.back();
    todo.pop_back();
    if (const auto* sprite = dynamic_cast<const eng::Sprite*>(node)) {
      ++sprites;
      ASSERT_NE(sprite->getTexture(), nullptr) << node->getName();
      EXPECT_FALSE(eng::Assets::isPlaceholder(*sprite->getTexture()))
          << node->getName() << " shows the missing-image placeholder";
    }
    for (const auto& child : node->getChildren()) {
      todo.push_back(child.get());
    }
  }
  EXPECT_GT(sprites, 30);

  // Closed and opened again, a window is the one already made.
  const auto allOpened = eng::pictureDecodeCounts();
  host.closeAbout();
  host.closeCorner();
  bridge::showExitDialogue();
  quadsOf(overlay);
  EXPECT_EQ(eng::pictureDecodeCounts(), allOpened);
}

// The corner's pictures would take a moment to decode when it opens; they are
// sent ahead to the preloader as soon as its gate shows (not a store link's).
TEST_F(OverlayTest, TheCornersPicturesAreDecodedAheadWhileItsGateIsAnswered) {
  eng::Assets::clearTextureCache();
  DesktopHostOptions options = demo();
  options.chores = {"VegWash", "CowScence1", "BirdHouse"};
  DesktopHost host(options);
  bridge::setHostChannel(&host);
  DesktopHostOverlay overlay(host, app::chorePictures());
  eng::Preloader preloader(nullptr);
  std::vector<std::string> sent;
  // Notes the pictures and hands them on to a real preloader, so the test sees both what was asked
  // for and that asking spares the later decodes.
  overlay.setPreload([&](const std::vector<std::string>& pictures) {
    sent.insert(sent.end(), pictures.begin(), pictures.end());
    preloader.alsoWant(pictures);
  });
  bridge::openURL("https://store.example/app");
  quadsOf(overlay);
  EXPECT_TRUE(sent.empty()) << "a store link's gate leads to no corner";
  host.cancelGate();
  bridge::openGrownUpsCorner();
  quadsOf(overlay);
  ASSERT_FALSE(sent.empty());
  // Stands for the time a grown-up spends on the sum: everything sent is decoded before the count
  // is taken, so a later rise could only come from a picture that was not sent ahead.
  preloader.finishAll();
  const auto before = eng::pictureDecodeCounts();
  const int answer = host.gate()->answer();
  EXPECT_TRUE(clickButton(overlay, "key" + std::to_string(answer / 10)));
  EXPECT_TRUE(clickButton(overlay, "key" + std::to_string(answer % 10)));
  ASSERT_TRUE(host.cornerShown());
  EXPECT_TRUE(clickButton(overlay, "about"));
  EXPECT_GT(quadsOf(overlay), 0u);
  EXPECT_NE(findNode(overlay.root(), "aboutCard"), nullptr);
  EXPECT_EQ(eng::pictureDecodeCounts(), before) << "the corner and its card open at once";
  // Closing the corner keeps its nodes, so showing its gate a second time has nothing left to
  // send. `sent` still holds the first sending, which is why the count below is 1 and not 0.
  host.closeAbout();
  host.closeCorner();
  bridge::openGrownUpsCorner();
  quadsOf(overlay);
  EXPECT_EQ(std::count(sent.begin(), sent.end(), "host/corner/panel.png"), 1)
      << "sent once: the corner is made by then";
}

TEST_F(OverlayTest, WithoutDemoAdsNothingShowsAndEveryEventGoesToTheGame) {
  DesktopHost host;
  bridge::setHostChannel(&host);
  DesktopHostOverlay overlay(host);
  bridge::showAddBanner();
  bridge::requestNewInterstitial();
  bridge::showAdmobInterstitial();
  EXPECT_EQ(quadsOf(overlay), 0u);
  // The banner's place, the middle of the 960 × 640 picture and a point towards its top right:
  // with no window up, the overlay has to pass on presses and releases alike.
  for (const eng::Vec2 at : {eng::Vec2{480, 44}, eng::Vec2{480, 320}, eng::Vec2{850, 540}}) {
    const Consumed c = click(overlay, at);
    EXPECT_FALSE(c.down);
    EXPECT_FALSE(c.up);
  }
  EXPECT_FALSE(typeKey(overlay, SDLK_ESCAPE)) << "the back key reaches the scene";
  EXPECT_FALSE(overlay.handleEvent(mouseEvent(SDL_MOUSEMOTION), {100, 100}));
}

TEST_F(OverlayTest, TheDemoBannerTakesOnlyTheClicksOnIt) {
  DesktopHost host(demo());
  bridge::setHostChannel(&host);
  DesktopHostOverlay overlay(host);
  bridge::showAddBanner();
  // One quad, because the banner is a single picture with its button painted in.
  EXPECT_EQ(quadsOf(overlay), 1u);
  const Consumed onBanner = click(overlay, {480, 44});
  EXPECT_TRUE(onBanner.down);
  EXPECT_TRUE(onBanner.up);
  const Consumed onGame = click(overlay, {480, 320});
  EXPECT_FALSE(onGame.down);
  EXPECT_FALSE(onGame.up);
  // The banner is not modal: the back key goes through to the game while it shows, unlike under
  // the interstitial or the exit dialog.
  EXPECT_FALSE(typeKey(overlay, SDLK_ESCAPE));
  bridge::hideAddBanner();
  EXPECT_EQ(quadsOf(overlay), 0u);
  // The same point that was kept above now belongs to the game again.
  EXPECT_FALSE(click(overlay, {480, 44}).down);
}

TEST_F(OverlayTest, TheInterstitialClosesAtOnceFromItsButtonOrTheBackKey) {
  DesktopHost host(demo());
  bridge::setHostChannel(&host);
  DesktopHostOverlay overlay(host);
  // One host serves both rounds, so the second also shows that a closed interstitial can be
  // requested and shown again.
  for (const bool byKey : {false, true}) {
    SCOPED_TRACE(byKey ? "back key" : "close button");
    bridge::requestNewInterstitial();
    bridge::showAdmobInterstitial();
    ASSERT_TRUE(host.interstitialShown());
    // A click on the card but off the button is the overlay's, and closes nothing.
    const Consumed onCard = click(overlay, {300, 300});
    EXPECT_TRUE(onCard.down && onCard.up);
    // The game learns of the closing through this bridge call, so it is checked beside the host's
    // own state. In the second round it also shows that the answer went back to false when the new
    // interstitial came up.
    EXPECT_FALSE(bridge::isInterstialClosed());
    if (byKey) {
      EXPECT_TRUE(typeKey(overlay, SDLK_ESCAPE));
    } else {
      EXPECT_TRUE(clickButton(overlay, "interstitialClose")) << "no time passed: it works at once";
    }
    EXPECT_FALSE(host.interstitialShown());
    EXPECT_TRUE(bridge::isInterstialClosed());
  }
}

TEST_F(OverlayTest, TheExitDialogAnswersByPictureAndByKey) {
  // One way to answer the dialog; `ends` tells whether it leaves the game. The lambdas in the
  // table capture nothing, so they can be stored as plain function pointers and are handed the
  // overlay of their round.
  struct Case {
    const char* name;
    bool (*answer)(DesktopHostOverlay&);
    bool ends;
  };
  const Case cases[] = {
      {"leave button", [](DesktopHostOverlay& o) { return clickButton(o, "leave"); }, true},
      {"stay button", [](DesktopHostOverlay& o) { return clickButton(o, "stay"); }, false},
      {"Enter", [](DesktopHostOverlay& o) { return typeKey(o, SDLK_RETURN); }, true},
      {"keypad Enter", [](DesktopHostOverlay& o) { return typeKey(o, SDLK_KP_ENTER); }, true},
      {"Escape", [](DesktopHostOverlay& o) { return typeKey(o, SDLK_ESCAPE); }, false},
      {"Back", [](DesktopHostOverlay& o) { return typeKey(o, SDLK_AC_BACK); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Scene manager, leave count, host and overlay all start afresh in each round, so one answer's
    // leaving cannot be counted for the next.
    eng::SceneManager::instance().reset();
    leaves = 0;
    DesktopHost host(countingLeaves());
    bridge::setHostChannel(&host);
    DesktopHostOverlay overlay(host);
    bridge::showExitDialogue();
    // The number of quads is the measure of one dialog: a second one stacked on the first would
    // draw more.
    const std::size_t quads = quadsOf(overlay);
    bridge::showExitDialogue();
    EXPECT_EQ(quadsOf(overlay), quads) << "a second call keeps one dialog";
    // The dialog is modal, so a click away from its buttons and a key that means nothing to it are
    // kept but answer nothing. The round's own answer below must still find the dialog open.
    const Consumed onGame = click(overlay, {60, 600});
    EXPECT_TRUE(onGame.down && onGame.up) << "the game gets no touches under the dialog";
    EXPECT_TRUE(typeKey(overlay, SDLK_SPACE)) << "nor keys";
    EXPECT_TRUE(c.answer(overlay));
    EXPECT_FALSE(host.exitDialogShown());
    EXPECT_EQ(leaves, c.ends ? 1 : 0);
    EXPECT_EQ(quadsOf(overlay), 0u);
  }
}

TEST_F(OverlayTest, AButtonAnswersOnlyWhenThePressBeganAndEndedOnIt) {
  DesktopHost host(countingLeaves());
  bridge::setHostChannel(&host);
  DesktopHostOverlay overlay(host);
  bridge::showExitDialogue();
  // The dialog's nodes exist only once a frame has been drawn, and the two centres below are read
  // without a check.
  shown(overlay);
  const eng::Vec2 stay = *overlay.buttonCentre("stay");
  const eng::Vec2 leave = *overlay.buttonCentre("leave");
  // The finger goes down on one button, slides and lifts on the other. Neither may answer, yet all
  // three events are kept, because the dialog lets nothing through to the game.
  EXPECT_TRUE(overlay.handleEvent(mouseEvent(SDL_MOUSEBUTTONDOWN), stay));
  EXPECT_TRUE(overlay.handleEvent(mouseEvent(SDL_MOUSEMOTION), leave));
  EXPECT_TRUE(overlay.handleEvent(mouseEvent(SDL_MOUSEBUTTONUP), leave));
  EXPECT_TRUE(host.exitDialogShown());
  EXPECT_EQ(leaves, 0);
  // A right click is kept from the game like any other, even though it does not count as an
  // answer.
  EXPECT_TRUE(overlay.handleEvent(mouseEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT), leave));
  EXPECT_TRUE(overlay.handleEvent(mouseEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT), leave));
  EXPECT_TRUE(host.exitDialogShown()) << "only the left button is a finger";
}

TEST_F(OverlayTest, APressTheGameAlreadyHadGetsItsReleaseUnderAModalWindow) {
  DesktopHost host;
  bridge::setHostChannel(&host);
  DesktopHostOverlay overlay(host);
  // Nothing shows yet, so this press is the game's, and from here on the game holds an open touch.
  EXPECT_FALSE(overlay.handleEvent(mouseEvent(SDL_MOUSEBUTTONDOWN), {200, 200}));
  bridge::showExitDialogue();  // the back key while a finger is down
  // The move is kept although the game's touch is still open; the release alone goes through, and
  // that is enough to end the touch.
  EXPECT_TRUE(overlay.handleEvent(mouseEvent(SDL_MOUSEMOTION), {210, 200}));
  EXPECT_FALSE(overlay.handleEvent(mouseEvent(SDL_MOUSEBUTTONUP), {210, 200}))
      << "the scene would wait for this release forever";
  // Once that release has gone through, the overlay must forget that the game had a press, or this
  // click would be passed on as well.
  const Consumed next = click(overlay, {200, 200});
  EXPECT_TRUE(next.down && next.up) << "a new press is the dialog's";
}

TEST_F(OverlayTest, TheGateOpensTheLinkForTheRightSumOnTheKeypadOrTheKeyboard) {
  DesktopHost host(demo());
  bridge::setHostChannel(&host);
  DesktopHostOverlay overlay(host);
  recordOpenedOn(host);

  bridge::openURL("https://store.example/dev");
  ASSERT_NE(host.gate(), nullptr);
  int answer = host.gate()->answer();
  // A sum of 57 is clicked as key5, then key7.
  EXPECT_TRUE(clickButton(overlay, "key" + std::to_string(answer / 10)));
  // A frame has to be drawn after the click, because the digit boxes follow the host's state only
  // when drawn.
  const eng::Node* typed = findNode(shown(overlay), "typed0");
  ASSERT_NE(typed, nullptr);
  EXPECT_TRUE(typed->isVisible()) << "the first digit shows in its box";
  // One digit is not an answer yet, so the link waits for the second.
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(clickButton(overlay, "key" + std::to_string(answer % 10)));
  EXPECT_EQ(opened, std::vector<std::string>{"https://store.example/dev"});
  EXPECT_EQ(host.gate(), nullptr);

  bridge::openURL("https://store.example/app");
  answer = host.gate()->answer();
  // This time the tens come from the number row, whose codes run from 0 to 9 in order, and the
  // units from the keypad, so both sets of keys are tried in one answer.
  EXPECT_TRUE(typeKey(overlay, static_cast<SDL_Keycode>(SDLK_0 + answer / 10)));
  EXPECT_TRUE(typeKey(overlay, keypadKey(answer % 10)));
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[1], "https://store.example/app");
}

// A wrong sum shows the red badge over the boxes for a moment and keeps the
// gate for a fresh try; it was silent before, and a grown-up could not tell a
// slip of the finger from a broken link.
TEST_F(OverlayTest, AWrongSumSaysSoWithAPictureAndAsksAgain) {
  DesktopHost host(demo());
  bridge::setHostChannel(&host);
  DesktopHostOverlay overlay(host);
  recordOpenedOn(host);
  bridge::openURL("https://store.example/dev");
  // The badge is made with the gate and only shown or hidden after that, so this one pointer
  // serves the whole test, across the frames drawn in between.
  const eng::Node* wrong = findNode(shown(overlay), "wrongAnswer");
  ASSERT_NE(wrong, nullptr);
  EXPECT_FALSE(wrong->isVisible());
  const int answer = host.gate()->answer();
  // One off the right answer and still two digits: 57 gives 58, and 98 gives 97 instead of 99.
  const int mistake = answer == 98 ? 97 : answer + 1;
  EXPECT_TRUE(clickButton(overlay, "key" + std::to_string(mistake / 10)));
  EXPECT_TRUE(clickButton(overlay, "key" + std::to_string(mistake % 10)));
  // The badge follows the host's state, so the wrong try shows only after another frame; the same
  // goes for its vanishing below.
  quadsOf(overlay);
  EXPECT_TRUE(wrong->isVisible());
  EXPECT_NE(host.gate(), nullptr) << "the gate waits for another try";
  overlay.update(1.6);
  quadsOf(overlay);
  EXPECT_FALSE(wrong->isVisible()) << "the badge goes after a moment";
  EXPECT_TRUE(opened.empty());
}

TEST_F(OverlayTest, TheCloseButtonOrEscapeDropTheLink) {
  DesktopHost host(demo());
  bridge::setHostChannel(&host);
  DesktopHostOverlay overlay(host);
  recordOpenedOn(host);
  const std::vector<bool (*)(DesktopHostOverlay&, DesktopHost&)> ways = {
      [](DesktopHostOverlay& o, DesktopHost&) { return clickButton(o, "gateClose"); },
      [](DesktopHostOverlay& o, DesktopHost&) { return typeKey(o, SDLK_ESCAPE); },
  };
  // Both ways run on one host, so the second also shows that a dropped gate does not stand in the
  // way of the next link.
  for (const auto& way : ways) {
    bridge::openURL("https://store.example/dev");
    ASSERT_NE(host.gate(), nullptr);
    EXPECT_TRUE(way(overlay, host));
    EXPECT_EQ(host.gate(), nullptr);
  }
  EXPECT_TRUE(opened.empty());
}

// SDL_OpenURL runs xdg-open; a stand-in first on PATH writes down what it got.
TEST_F(OverlayTest, APassedGateOpensTheAddressThroughXdgOpen) {
  namespace fs = std::filesystem;
  // The process number in the name keeps test runs side by side from sharing a script or a log.
  const fs::path dir = fs::temp_directory_path() / ("bw-xdg-open-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const fs::path log = dir / "opened.txt";
  const fs::path script = dir / "xdg-open";
  {
    std::ofstream out(script);
    // The script appends, so an address opened twice would leave two lines and fail the comparison
    // at the end.
    out << "#!/bin/sh\n# Stands in for the desktop's opener: notes the address.\n"
        << "printf '%s\\n' \"$1\" >> '" << log.string() << "'\n";
  }
  // A search along PATH passes over a file that may not be executed, and could then find an
  // installed xdg-open instead.
  fs::permissions(script, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
  const char* oldPath = std::getenv("PATH");
  // The new folder goes first, so that its xdg-open is found before an installed one; the old PATH
  // follows, so that other programs can still be found.
  const std::string path = dir.string() + ":" + (oldPath != nullptr ? oldPath : "/usr/bin:/bin");
  setenv("PATH", path.c_str(), 1);

  DesktopHost host(demo());
  bridge::setHostChannel(&host);
  DesktopHostOverlay overlay(host);  // installs the system browser
  bridge::openURL("http://store.example/plain");
  EXPECT_EQ(host.gate(), nullptr) << "refused before any gate";
  // A shell that met this address unquoted would cut it at the &. The exact comparison at the end
  // shows that it arrives whole, as one argument.
  const std::string address = "https://store.example/apps/details?id=farm.brindlewick&hl=en";
  bridge::openURL(address.c_str());
  ASSERT_NE(host.gate(), nullptr);
  const int answer = host.gate()->answer();
  EXPECT_TRUE(clickButton(overlay, "key" + std::to_string(answer / 10)));
  EXPECT_TRUE(clickButton(overlay, "key" + std::to_string(answer % 10)));

  // xdg-open runs detached from the game; give it a moment to write.
  std::string content;
  // Looks at most 100 times, 50 ms apart, so it waits about five seconds at worst and stops as
  // soon as there is text. A log that does not exist yet simply reads as empty and needs no check
  // of its own.
  for (int i = 0; i < 100 && content.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    content = text.str();
  }
  setenv("PATH", oldPath != nullptr ? oldPath : "", 1);
  EXPECT_EQ(content, address + "\n") << "only the https address, once";
  fs::remove_all(dir);
}

// Each state drawn offscreen over the title, checked by its colours and
// kept as a picture for people to look at.
class OverlayShots : public OverlayTest {
 protected:
  void SetUp() override {
    // The base goes first, because it sets the asset root that the two sprites are loaded from.
    OverlayTest::SetUp();
    // The title behind, as a parent meets the windows (and as the software
    // centre's picture of the corner shows them).
    sky_ = eng::Sprite::create("main page/sky.png");
    sky_->setPosition({480, 438.8f});
    land_ = eng::Sprite::create("main page/bg.png");
    land_->setPosition({480, 320});
  }

  // Renders backdrop + overlay, saves it as NAME.png, and returns it.
  platform::Offscreen& shoot(DesktopHostOverlay& overlay, const std::string& name) {
    eng::DrawList list;
    overlay.draw(list);   // a window that has just come up starts its pop-in here
    overlay.update(1.0);  // and is past it here
    // The first frame served only to start the pop-in, so its quads are dropped. The backdrop then
    // goes in before the overlay, since later quads cover earlier ones.
    list.clear();
    drawBackdrop(list);
    overlay.draw(list);
    screen_.render(list);
    std::filesystem::create_directories(BW_OVERLAY_SHOTS_DIR);
    EXPECT_TRUE(screen_.savePng(std::string(BW_OVERLAY_SHOTS_DIR) + "/" + name + ".png"));
    return screen_;
  }

  // A design point's pixel (the output is 960 × 640, y down).
  eng::Color4B at(eng::Vec2 p) {
    // The point {480, 44} is read at column 480, row 640 - 44 = 596. A point needs a y of at least
    // 1 and an x below 960: y 0 would give row 640, one past the last.
    return screen_.pixel(static_cast<int>(p.x), 640 - static_cast<int>(p.y));
  }

  // The sky goes in before the land, so that the land covers it where they meet.
  void drawBackdrop(eng::DrawList& list) {
    sky_->visit(list, eng::Affine::identity());
    land_->visit(list, eng::Affine::identity());
  }

  // Made in SetUp() and not where they are declared, because the asset root is not set until then.
  std::unique_ptr<eng::Sprite> sky_;
  std::unique_ptr<eng::Sprite> land_;
  platform::Offscreen screen_{960, 640};
};

// The three channels summed, from 0 to 765, which is enough to tell light from dark; alpha is left
// out.
int brightness(eng::Color4B c) {
  return c.r + c.g + c.b;
}

TEST_F(OverlayShots, EveryStateLooksAsItShould) {
  DesktopHost host(demo());
  bridge::setHostChannel(&host);
  DesktopHostOverlay overlay(host);

  shoot(overlay, "0-nothing");
  // The bare title's colour near the left edge, the yardstick for later shots: the same under the
  // banner, less than half as bright under the interstitial's veil, and the same again once
  // everything is closed.
  const eng::Color4B plainCorner = at({20, 350});

  bridge::showAddBanner();
  shoot(overlay, "1-banner");
  EXPECT_EQ(at({20, 350}), plainCorner) << "the banner leaves the game uncovered";
  EXPECT_NE(at({548, 44}), at({548, 300})) << "the banner's button is drawn";

  bridge::requestNewInterstitial();
  bridge::showAdmobInterstitial();
  shoot(overlay, "2-interstitial");
  // Read 30 to the left of the centre. The limits are loose on purpose: red above 180 with green
  // below 120 takes many shades of red but not white, whose green is 255.
  const eng::Color4B close = at(*overlay.buttonCentre("interstitialClose") + eng::Vec2{-30, 0});
  EXPECT_GT(close.r, 180);
  EXPECT_LT(close.g, 120) << "a red close button";
  EXPECT_LT(brightness(at({20, 350})), brightness(plainCorner) / 2) << "the game is veiled";
  host.closeInterstitial();

  bridge::showExitDialogue();
  shoot(overlay, "3-exit-dialog");
  // Green has only to be the strongest channel, so another shade of the button passes and another
  // colour does not.
  const eng::Color4B stay = at(*overlay.buttonCentre("stay") + eng::Vec2{-60, 40});
  EXPECT_GT(stay.g, stay.r);
  EXPECT_GT(stay.g, stay.b) << "a green stay button";
  const eng::Color4B leave = at(*overlay.buttonCentre("leave") + eng::Vec2{0, -80});
  EXPECT_GT(leave.r, leave.b) << "a warm leave button";
  host.stayInGame();

  bridge::openURL("https://store.example/dev");
  // One digit does not settle the gate, so the shot shows it half answered, with the first box
  // filled.
  clickButton(overlay, "key1");
  shoot(overlay, "4-parental-gate");
  const eng::Color4B key = at(*overlay.buttonCentre("key5") + eng::Vec2{-30, 30});
  EXPECT_GT(key.r, 200);
  EXPECT_GT(key.g, 140) << "orange keys";
  EXPECT_LT(key.b, 100);
  host.cancelGate();
  // The banner has stayed up under every window since the second shot, so it has to be hidden as
  // well before the last one.
  bridge::hideAddBanner();
  shoot(overlay, "5-closed");
  EXPECT_EQ(at({20, 350}), plainCorner);
}

// The grown-ups' corner as a parent meets it: the gate, a wrong sum, the
// card with its switches and chore pictures, the about card.
TEST_F(OverlayShots, TheGrownUpsCornerLooksAsItShould) {
  DesktopHostOptions options = demo();
  options.chores = {"VegWash",  "CowScence1",        "CowScene2", "HorseScene", "HenEggs",
                    "HenEggs2", "HenEggsIncubation", "BirdHouse", "WheatFlour"};
  // Where the child stopped: the go-on button appears for it, and the click at the end has to
  // start this very chore.
  options.settings.reachedChore = "CowScene2";
  options.languages = {"en", "de", "es", "fr", "pl", "pt_BR"};
  options.diary = [] {
    std::vector<bridge::DiaryDayShown> days(8);
    // Counts back over the start of a month: day 0 is the 2nd and day 1 the 1st, then day 2 gives
    // 2 - 2 + 31 = 31, and day 7 gives 26.
    for (int d = 0; d < 8; ++d)
      days[static_cast<std::size_t>(d)].dayOfMonth = 2 - d + (d > 1 ? 31 : 0);
    days[0].chores = {"VegWash", "CowScence1", "CowScene2"};
    days[1].chores = {"VegWash",  "CowScence1",        "CowScene2", "HorseScene", "HenEggs",
                      "HenEggs2", "HenEggsIncubation", "BirdHouse", "WheatFlour"};
    days[4].chores = {"HenEggs", "BirdHouse"};
    return days;
  };
  std::vector<std::string> started;
  options.startChore = [&](const std::string& c) { started.push_back(c); };
  DesktopHost host(options);
  bridge::setHostChannel(&host);
  DesktopHostOverlay overlay(host, app::chorePictures());

  bridge::openGrownUpsCorner();
  const int answer = host.gate()->answer();
  const int mistake = answer == 98 ? 97 : answer + 1;
  clickButton(overlay, "key" + std::to_string(mistake / 10));
  clickButton(overlay, "key" + std::to_string(mistake % 10));
  // shoot() would let a whole second go by. Here the same steps are done by hand with only 0.3 of
  // a second, so the picture catches the badge while it still shows.
  eng::DrawList list;
  overlay.draw(list);
  overlay.update(0.3);
  list.clear();
  drawBackdrop(list);
  overlay.draw(list);
  screen_.render(list);
  std::filesystem::create_directories(BW_OVERLAY_SHOTS_DIR);
  EXPECT_TRUE(screen_.savePng(std::string(BW_OVERLAY_SHOTS_DIR) + "/6-gate-wrong.png"));
  const eng::Node* wrong = findNode(overlay.root(), "wrongAnswer");
  ASSERT_NE(wrong, nullptr);
  // The badge's position is relative to its parent, so it is turned into a point of the whole
  // picture before a pixel is read there.
  const eng::Vec2 wrongAt = wrong->getParent()->convertToWorldSpace(wrong->getPosition());
  const eng::Color4B red = at(wrongAt + eng::Vec2{-42, 0});
  EXPECT_GT(red.r, 180);
  EXPECT_LT(red.g, 100) << "the red wrong-answer badge";

  // Read again and not reused, so the test holds whether or not a wrong try brings a new sum.
  const int right = host.gate()->answer();
  clickButton(overlay, "key" + std::to_string(right / 10));
  clickButton(overlay, "key" + std::to_string(right % 10));
  ASSERT_TRUE(host.cornerShown());
  shoot(overlay, "7-corner-opened");
  EXPECT_TRUE(clickButton(overlay, "music"));
  EXPECT_TRUE(clickButton(overlay, "volumeDown"));
  EXPECT_TRUE(clickButton(overlay, "oneButton"));
  EXPECT_TRUE(clickButton(overlay, "reducedMotion"));
  shoot(overlay, "7-corner");
  EXPECT_FALSE(host.settings().music);
  EXPECT_EQ(host.settings().volume, 60);
  EXPECT_TRUE(host.settings().oneButton);
  EXPECT_FALSE(host.settings().largerPointer);
  EXPECT_TRUE(host.settings().reducedMotion);
  // A badge's centre is under the red slash exactly while its switch is off.
  auto slashed = [&](const char* name) {
    // This reads the last picture taken, so a click shows up here only after shoot() has run
    // again.
    const eng::Color4B c = at(*overlay.buttonCentre(name));
    return c.r > 180 && c.g < 100 && c.b < 100;
  };
  EXPECT_TRUE(slashed("music")) << "the music badge wears the red slash";
  EXPECT_FALSE(slashed("sounds")) << "the sounds stay on";
  EXPECT_FALSE(slashed("oneButton"));
  EXPECT_TRUE(slashed("largerPointer"));
  EXPECT_FALSE(slashed("reducedMotion"));
  EXPECT_TRUE(slashed("fullscreen")) << "full screen stays off";
  // Green badges, apart from the orange sound ones and the blue screen one.
  const eng::Color4B green = at(*overlay.buttonCentre("largerPointer") + eng::Vec2{22, 22});
  EXPECT_GT(green.g, green.r + 40);
  EXPECT_GT(green.g, green.b + 40);
  EXPECT_TRUE(clickButton(overlay, "largerPointer"));
  EXPECT_TRUE(clickButton(overlay, "oneButton"));
  EXPECT_TRUE(host.settings().largerPointer);
  EXPECT_FALSE(host.settings().oneButton) << "a second click turns it off again";
  shoot(overlay, "7-corner-switched");
  EXPECT_FALSE(slashed("largerPointer"));
  EXPECT_TRUE(slashed("oneButton"));
  // The volume is still 60 after the one press down: the bar for that level is lit and the next
  // one is not.
  EXPECT_TRUE(findNode(overlay.root(), "litBar2")->isVisible());
  EXPECT_FALSE(findNode(overlay.root(), "litBar3")->isVisible());
  ASSERT_TRUE(overlay.buttonCentre("goOn").has_value()) << "where the child stopped";
  for (const std::string& chore : options.chores) {
    EXPECT_TRUE(overlay.buttonCentre("chore" + chore).has_value()) << chore;
  }

  EXPECT_TRUE(clickButton(overlay, "about"));
  shoot(overlay, "8-about");
  EXPECT_TRUE(clickButton(overlay, "aboutClose"));
  EXPECT_TRUE(clickButton(overlay, "diary"));
  shoot(overlay, "9-diary");
  EXPECT_TRUE(clickButton(overlay, "diaryClose"));
  EXPECT_TRUE(clickButton(overlay, "help"));
  shoot(overlay, "10-help");
  EXPECT_TRUE(clickButton(overlay, "helpClose"));
  EXPECT_TRUE(clickButton(overlay, "about"));
  EXPECT_EQ(host.modal(), DesktopHost::Modal::About);
  // Escape closes the topmost card only: from the about card it leads back to the corner, not to
  // the game.
  EXPECT_TRUE(typeKey(overlay, SDLK_ESCAPE));
  EXPECT_EQ(host.modal(), DesktopHost::Modal::Corner);

  // Going on starts the chore once and takes the corner away, leaving the screen to the child.
  EXPECT_TRUE(clickButton(overlay, "goOn"));
  EXPECT_EQ(started, std::vector<std::string>{"CowScene2"});
  EXPECT_EQ(host.modal(), DesktopHost::Modal::None);
}

// Every control of the corner and its cards, as a grown-up's fingertip finds
// it on a phone: at least 80 design units each way, as drawn.
TEST_F(OverlayTest, EveryGrownUpsControlIsAtLeastEightyUnits) {
  DesktopHostOptions options = demo();
  options.chores = {"VegWash", "CowScene2"};
  options.settings.reachedChore = "VegWash";
  options.diary = [] { return std::vector<bridge::DiaryDayShown>(8); };
  options.languages = {"en", "de", "fr"};
  DesktopHost host(options);
  bridge::setHostChannel(&host);
  DesktopHostOverlay overlay(host, app::chorePictures());
  bridge::openGrownUpsCorner();
  const int answer = host.gate()->answer();
  // The gate is answered on the host itself, since this test is about the corner behind it and not
  // the keypad.
  host.pressGateDigit(answer / 10);
  host.pressGateDigit(answer % 10);
  struct Card {
    const char* name;
    std::function<void()> open;
    std::vector<std::string> controls;
  };
  const std::vector<Card> cards = {
      {"corner",
       [] {},
       {"diary", "oneButton", "largerPointer", "reducedMotion", "language", "help", "about",
        "cornerClose", "music", "sounds", "volumeDown", "volumeUp", "fullscreen", "classroom",
        "noStore", "restTime", "goOn", "choreVegWash", "choreCowScene2"}},
      {"about card", [&] { host.openAbout(); }, {"aboutClose"}},
      {"diary card", [&] { host.openDiary(); }, {"diaryClose", "diaryClear"}},
      {"help card", [&] { host.openHelp(); }, {"helpClose"}},
  };
  for (const Card& card : cards) {
    // Each card is opened straight from the corner, so the one before is closed first. In the
    // first round no card is up, and the call has to leave the corner standing.
    host.closeCard();
    card.open();
    shown(overlay);
    overlay.update(1.0);  // past the pop
    shown(overlay);
    for (const std::string& name : card.controls) {
      const eng::Node* node = findNode(overlay.root(), name);
      ASSERT_NE(node, nullptr) << card.name << ": " << name;
      const eng::Size size = node->getBoundingBox().size;
      EXPECT_GE(size.width, 80) << card.name << ": " << name;
      EXPECT_GE(size.height, 80) << card.name << ": " << name;
      EXPECT_TRUE(overlay.buttonCentre(name).has_value()) << card.name << ": " << name;
    }
    // Side by side, never over one another: a fingertip finds one control.
    for (std::size_t a = 0; a < card.controls.size(); ++a) {
      for (std::size_t b = a + 1; b < card.controls.size(); ++b) {
        // Each pair is compared once, as b starts after a. The loop above has already found every
        // one of these names, so neither lookup gives null.
        const eng::Rect one = findNode(overlay.root(), card.controls[a])->getBoundingBox();
        const eng::Rect other = findNode(overlay.root(), card.controls[b])->getBoundingBox();
        // Two boxes are apart when one ends where the other begins, or before, along x or along y.
        // A control 80 wide from x 100 and another from x 180 touch at 180 and still pass.
        const bool apart = one.origin.x + one.size.width <= other.origin.x ||
                           other.origin.x + other.size.width <= one.origin.x ||
                           one.origin.y + one.size.height <= other.origin.y ||
                           other.origin.y + other.size.height <= one.origin.y;
        EXPECT_TRUE(apart) << card.name << ": " << card.controls[a] << " " << one.origin.x << ","
                           << one.origin.y << " " << one.size.width << "x" << one.size.height
                           << " over " << other.origin.x << "," << other.origin.y << " "
                           << other.size.width << "x" << other.size.height << " "
                           << card.controls[b];
      }
    }
  }
}

TEST_F(OverlayTest, TheFamilySwitchesAnswerByPicture) {
  DesktopHostOptions options = demo();
  std::vector<bridge::PlayerSettings> told;
  options.settingsChanged = [&](const bridge::PlayerSettings& s) { told.push_back(s); };
  DesktopHost host(options);
  bridge::setHostChannel(&host);
  DesktopHostOverlay overlay(host, app::chorePictures());
  bridge::openGrownUpsCorner();
  const int answer = host.gate()->answer();
  host.pressGateDigit(answer / 10);
  host.pressGateDigit(answer % 10);
  // A visible slash means that the switch is off. A frame is drawn first, so the answer follows
  // the latest click; the name must be one the corner has, since the node is used without a check.
  auto slash = [&](const char* name) { return findNode(shown(overlay), name)->isVisible(); };
  EXPECT_TRUE(slash("classroomOff"));
  EXPECT_FALSE(slash("noStoreOff")) << "the store shows: its bag is not slashed";
  EXPECT_TRUE(slash("restTimeOff")) << "no rest time";

  EXPECT_TRUE(clickButton(overlay, "noStore"));
  EXPECT_TRUE(host.settings().hideStore);
  EXPECT_TRUE(slash("noStoreOff"));
  EXPECT_TRUE(clickButton(overlay, "classroom"));
  EXPECT_TRUE(host.classroom());
  // The classroom switch turns full screen on along with it, although full screen has a switch of
  // its own.
  EXPECT_TRUE(host.settings().fullscreen);
  EXPECT_FALSE(slash("classroomOff"));

  std::vector<int> minutes;
  // The presses go round through 10, 20 and 30 minutes and back to 0, which is off. The slash
  // shows at 0 and the digits at the other three, so the two are never seen together.
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(clickButton(overlay, "restTime"));
    minutes.push_back(host.settings().restMinutes);
    EXPECT_EQ(slash("restTimeOff"), host.settings().restMinutes == 0);
    EXPECT_EQ(findNode(shown(overlay), "restMinutes0")->isVisible(),
              host.settings().restMinutes != 0)
        << "the minutes show in digits";
  }
  EXPECT_EQ(minutes, (std::vector<int>{10, 20, 30, 0}));
  // One for the store, one for the classroom and four for the rest time: 1 + 1 + 4 = 6. The
  // classroom press changes full screen too, yet is told once.
  EXPECT_EQ(told.size(), 6u) << "each press is kept at once";
}

TEST_F(OverlayTest, TheDiaryCardShowsEachDaysChoresAndAGrownUpClearsIt) {
  DesktopHostOptions options = demo();
  std::vector<bridge::DiaryDayShown> days(8);
  for (int d = 0; d < 8; ++d) days[static_cast<std::size_t>(d)].dayOfMonth = 12 - d;
  days[0].chores = {"VegWash", "HenEggs"};
  days[2].chores = {"WheatFlour"};
  // Gives a copy of `days` as they are at the time of the call, so a card that asks again after
  // the clearing gets the emptied ones.
  options.diary = [&] { return days; };
  int clears = 0;
  options.clearDiary = [&] {
    ++clears;
    // Only the chores are dropped. The eight days and their dates stay, so the frames that done()
    // looks for are still there afterwards.
    for (auto& day : days) day.chores.clear();
  };
  DesktopHost host(options);
  bridge::setHostChannel(&host);
  const auto pictures = app::chorePictures();
  DesktopHostOverlay overlay(host, pictures);
  bridge::openGrownUpsCorner();
  const int answer = host.gate()->answer();
  host.pressGateDigit(answer / 10);
  host.pressGateDigit(answer % 10);
  EXPECT_TRUE(clickButton(overlay, "diary"));
  ASSERT_EQ(host.modal(), DesktopHost::Modal::Diary);
  // A frame's name joins the day and the chore, as in day0VegWash. The search for `done` starts
  // from that frame, because other frames have a child of the same name and a search from the root
  // would stop at the first.
  auto done = [&](int day, const std::string& chore) {
    const eng::Node* frame = findNode(shown(overlay), "day" + std::to_string(day) + chore);
    EXPECT_NE(frame, nullptr) << day << chore;
    return frame != nullptr && findNode(*frame, "done")->isVisible();
  };
  // Goes through every chore and not just the ticked ones, so a tick in the wrong place fails as
  // well. Day 1 was left empty between two busy days, which would show up days shifted by one.
  for (const platform::ChorePicture& p : pictures) {
    EXPECT_EQ(done(0, p.chore), p.chore == "VegWash" || p.chore == "HenEggs") << p.chore;
    EXPECT_EQ(done(2, p.chore), p.chore == "WheatFlour") << p.chore;
    EXPECT_FALSE(done(1, p.chore)) << p.chore;
  }
  EXPECT_TRUE(clickButton(overlay, "diaryClear"));
  EXPECT_EQ(clears, 1);
  EXPECT_FALSE(done(0, "VegWash")) << "cleared at once, on the card";
  // Escape leads from the diary back to the corner, which is where the help card is opened from.
  EXPECT_TRUE(typeKey(overlay, SDLK_ESCAPE));
  EXPECT_EQ(host.modal(), DesktopHost::Modal::Corner);
  EXPECT_TRUE(clickButton(overlay, "help"));
  EXPECT_EQ(host.modal(), DesktopHost::Modal::Help);
  EXPECT_TRUE(clickButton(overlay, "helpClose"));
  EXPECT_EQ(host.modal(), DesktopHost::Modal::Corner);
}

// The windows' frames are the host's play clock, in the window and the page
// alike: the time the corner is up is not play.
TEST_F(OverlayTest, EachFrameOfTheGameIsPlayTimeButNotTheCornersFrames) {
  DesktopHostOptions options = demo();
  options.settings.restMinutes = 10;
  DesktopHost host(options);
  bridge::setHostChannel(&host);
  DesktopHostOverlay overlay(host);
  // At 60 frames a second, 60 × 60 × 5 = 18,000 frames make 300 seconds. The comparison allows a
  // small margin, because a sum of many sixtieths is not exact.
  for (int f = 0; f < 60 * 60 * 5; ++f) overlay.update(1.0 / 60);
  EXPECT_NEAR(host.playedSeconds(), 5 * 60, 0.01);
  bridge::openGrownUpsCorner();
  for (int f = 0; f < 60 * 60 * 5; ++f) overlay.update(1.0 / 60);
  EXPECT_NEAR(host.playedSeconds(), 5 * 60, 0.01) << "the gate's five minutes do not count";
  host.cancelGate();
  EXPECT_FALSE(bridge::isRestTime());
  // One second fewer than before: 299 seconds on top of the 300 already played make 599 of the 600
  // in ten minutes.
  for (int f = 0; f < 60 * 60 * 5 - 60; ++f) overlay.update(1.0 / 60);
  EXPECT_FALSE(bridge::isRestTime()) << "a second short of ten minutes";
  // Two more seconds bring the clock to 601, a whole second past the limit, so rounding cannot
  // decide the result.
  for (int f = 0; f < 120; ++f) overlay.update(1.0 / 60);
  EXPECT_TRUE(bridge::isRestTime());
}

}  // namespace
