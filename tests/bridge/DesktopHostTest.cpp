// The desktop host's logic: what shows, when, and what the answers do.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/DesktopHost.h"
#include "bridge/Host.h"
#include "engine/core/Log.h"

namespace {

using bridge::DesktopHost;
using bridge::DesktopHostOptions;
using bridge::ParentalGate;
using Modal = DesktopHost::Modal;

// Lines the host wrote to the engine's log while a test ran.
class LogCapture {
 public:
  // Installs a sink that copies each line, since a string_view need not outlive the call, and
  // keeps the sink it replaced. The lambda holds this object's address, so a capture must stay
  // where it was built for as long as it is installed.
  LogCapture() {
    previous_ = eng::setLogSink([this](std::string_view line) { lines.emplace_back(line); });
  }
  // Puts the earlier sink back before the lambda's target goes away. Captures must therefore end
  // in the reverse order of their start, which block scope gives.
  ~LogCapture() { eng::setLogSink(std::move(previous_)); }
  std::vector<std::string> lines;

 private:
  eng::LogSink previous_;
};

// Types the gate's answer, or a wrong one.
ParentalGate::Result typeAnswer(DesktopHost& host, bool right) {
  // The answer is read before any press because a complete try makes the host drop or replace its
  // gate. A sum of 47 is typed as 4 then 7, and the wrong try as 48, so 4 then 8. The largest sum
  // is 98, so the wrong answer is at most 99 and still fits two presses. A gate must be open, as
  // the pointer is used unchecked.
  const int answer = host.gate()->answer() + (right ? 0 : 1);
  host.pressGateDigit(answer / 10);
  return host.pressGateDigit(answer % 10);
}

class DesktopHostTest : public ::testing::Test {
 protected:
  // The hosts are locals of the test bodies and are already destroyed when this runs, so the
  // global channel is cleared before a later test could call through the old pointer.
  void TearDown() override { bridge::setHostChannel(nullptr); }

  // A host with demo ads, a fixed gate seed and a recorder in place of a browser. It has no leave
  // callback. The recorder captures the fixture, so the host must not outlive it.
  DesktopHost demoHost() {
    DesktopHostOptions options;
    options.demoAds = true;
    options.gateSeed = 7;
    options.openAddress = [this](const std::string& a) { opened.push_back(a); };
    return DesktopHost(std::move(options));
  }

  // Addresses passed to openAddress, in order. It belongs to the fixture, so it gathers from every
  // host a test builds unless the test clears it.
  std::vector<std::string> opened;
};

TEST_F(DesktopHostTest, WithoutDemoAdsThereIsNoBannerAndTheInterstitialNeverCloses) {
  DesktopHost host;
  bridge::setHostChannel(&host);
  bridge::showAddBanner();
  EXPECT_FALSE(host.bannerShown());
  bridge::requestNewInterstitial();
  // Asks as a waiting scene would, tick after tick: without demo ads no number of show calls may
  // turn the closed answer true.
  for (int tick = 0; tick < 1200; ++tick) {
    bridge::showAdmobInterstitial();
    ASSERT_FALSE(bridge::isInterstialClosed());
  }
  EXPECT_FALSE(host.interstitialShown());
  // A close with no card up must not count as one, or the answer below would become true.
  host.closeInterstitial();
  EXPECT_FALSE(bridge::isInterstialClosed());
  EXPECT_EQ(host.modal(), Modal::None);
}

TEST_F(DesktopHostTest, EveryMethodOfTheTableIsThereAndNoOther) {
  DesktopHost host;
  // Starts as true, so the first false expected below has to be written by callBoolean and cannot
  // be left over from here.
  bool answer = true;
  for (const bridge::HostMethod* m : bridge::kAllHostMethods) {
    // In a JNI method signature the return type comes last and Z means boolean, so the final
    // letter decides which of the two call paths a method takes.
    if (std::string_view(m->signature).ends_with("Z")) {
      EXPECT_TRUE(host.callBoolean(*m, answer)) << m->name;
      EXPECT_FALSE(answer) << m->name;
      continue;
    }
    // The same string goes to each void method, so the loop need not know which of them take an
    // argument.
    EXPECT_TRUE(host.callVoid(*m, "https://example.org/")) << m->name;
  }
  // A real host class and a well-formed signature with a name the host does not know: both call
  // paths must report false so that a caller can tell the call went nowhere.
  const bridge::HostMethod unknown{bridge::HostClass::HostActivity, "showRewardedVideo", "()V"};
  EXPECT_FALSE(host.callVoid(unknown, nullptr));
  EXPECT_FALSE(host.callBoolean(unknown, answer));
}

TEST_F(DesktopHostTest, TheDemoBannerFollowsTheLastBannerCall) {
  struct Case {
    const char* name;
    std::vector<bool> calls;  // true: showAddBanner, false: hideAddBanner
    bool shown;
  };
  const Case cases[] = {
      {"no call yet", {}, false},
      {"shown", {true}, true},
      {"hidden", {false}, false},
      {"shown then hidden", {true, false}, false},
      {"hidden then shown", {false, true}, true},
      {"shown twice", {true, true}, true},
  };
  for (const Case& c : cases) {
    // Each case needs a host with no banner history. The channel is pointed at the new host before
    // any bridge call, because the host of the case before is gone by then.
    DesktopHost host = demoHost();
    bridge::setHostChannel(&host);
    for (bool show : c.calls) {
      show ? bridge::showAddBanner() : bridge::hideAddBanner();
    }
    EXPECT_EQ(host.bannerShown(), c.shown) << c.name;
    EXPECT_EQ(host.modal(), Modal::None) << "the banner never takes the game's input";
  }
}

TEST_F(DesktopHostTest, OneInterstitialShowsPerRequestAndClosingItAnswersTrueUntilTheNext) {
  DesktopHost host = demoHost();
  bridge::setHostChannel(&host);
  // First step of the cycle this test walks: nothing requested, ready, shown, closed, and ready
  // again on the next request. Show acts in the ready state alone.
  bridge::showAdmobInterstitial();
  EXPECT_FALSE(host.interstitialShown()) << "nothing to show before a request";

  bridge::requestNewInterstitial();
  // A request makes a card ready but does not put it up; that takes the first show call.
  EXPECT_FALSE(host.interstitialShown());
  for (int tick = 0; tick < 300; ++tick) {  // the loading scene asks on every tick
    bridge::showAdmobInterstitial();
    EXPECT_FALSE(bridge::isInterstialClosed());
  }
  EXPECT_TRUE(host.interstitialShown());
  EXPECT_EQ(host.modal(), Modal::Interstitial);

  host.closeInterstitial();
  EXPECT_FALSE(host.interstitialShown());
  EXPECT_EQ(host.modal(), Modal::None);
  // After the close the same two calls go on each tick. Show finds nothing ready and the closed
  // answer stays true, so a scene that polls late still sees it.
  for (int tick = 0; tick < 10; ++tick) {
    bridge::showAdmobInterstitial();
    EXPECT_TRUE(bridge::isInterstialClosed());
    EXPECT_FALSE(host.interstitialShown()) << "shown once per request";
  }

  bridge::requestNewInterstitial();  // the second loading visit
  // The new request takes back the true left by the first card. Without that, the second visit
  // would read the old close as its own and move on before its card was seen.
  EXPECT_FALSE(bridge::isInterstialClosed());
  bridge::showAdmobInterstitial();
  EXPECT_TRUE(host.interstitialShown());
}

TEST_F(DesktopHostTest, ClosingWhatIsNotShownChangesNothing) {
  DesktopHost host = demoHost();
  bridge::setHostChannel(&host);
  host.closeInterstitial();
  EXPECT_FALSE(bridge::isInterstialClosed());
  bridge::requestNewInterstitial();
  // The close must not use up the waiting request either: the show call below still finds a card
  // ready.
  host.closeInterstitial();  // ready, not yet shown
  EXPECT_FALSE(bridge::isInterstialClosed());
  bridge::showAdmobInterstitial();
  EXPECT_TRUE(host.interstitialShown());
}

TEST_F(DesktopHostTest, ARequestWhileTheCardIsUpKeepsItAndWaitsForItsClose) {
  DesktopHost host = demoHost();
  bridge::setHostChannel(&host);
  bridge::requestNewInterstitial();
  bridge::showAdmobInterstitial();
  // This first full round leaves the closed answer at true, so the false expected further down
  // proves that a later request resets it.
  host.closeInterstitial();
  bridge::requestNewInterstitial();
  bridge::showAdmobInterstitial();
  ASSERT_TRUE(host.interstitialShown());
  // With a card up, this request neither takes the card down nor stores another. One close answers
  // it, and the show call after that close finds nothing ready.
  bridge::requestNewInterstitial();
  EXPECT_TRUE(host.interstitialShown());
  EXPECT_FALSE(bridge::isInterstialClosed());
  host.closeInterstitial();
  EXPECT_TRUE(bridge::isInterstialClosed());
  bridge::showAdmobInterstitial();
  EXPECT_FALSE(host.interstitialShown()) << "no second card queued behind the first";
}

TEST_F(DesktopHostTest, TheExitDialogIsOneDialogAndStayingKeepsTheGameRunning) {
  int leaves = 0;
  DesktopHostOptions options;
  // The callback refers to a local counter declared ahead of the host, so the counter outlives the
  // host that calls it.
  options.leave = [&] { ++leaves; };
  DesktopHost host(options);
  bridge::setHostChannel(&host);
  bridge::showExitDialogue();
  // The second call finds the dialog already up and adds nothing, which the single stayInGame
  // below proves.
  bridge::showExitDialogue();
  EXPECT_TRUE(host.exitDialogShown());
  EXPECT_EQ(host.modal(), Modal::ExitDialog);
  host.stayInGame();
  EXPECT_FALSE(host.exitDialogShown()) << "one answer closes it: there was only one";
  EXPECT_EQ(leaves, 0);
  EXPECT_EQ(host.modal(), Modal::None);
}

TEST_F(DesktopHostTest, LeavingEndsTheGameOnlyFromTheDialog) {
  int leaves = 0;
  DesktopHostOptions options;
  options.leave = [&] { ++leaves; };
  DesktopHost host(options);
  bridge::setHostChannel(&host);
  // The leave callback depends on the dialog being up, so a stray answer, before it opens or after
  // it has closed, cannot end the game.
  host.leaveGame();
  EXPECT_EQ(leaves, 0) << "no dialog, no answer";
  bridge::showExitDialogue();
  host.leaveGame();
  EXPECT_FALSE(host.exitDialogShown());
  EXPECT_EQ(leaves, 1);
  host.leaveGame();
  EXPECT_EQ(leaves, 1) << "the dialog answered once";
}

TEST_F(DesktopHostTest, LeavingWithNoWayToLeaveSaysSoAndTheGameGoesOn) {
  DesktopHost host;
  bridge::setHostChannel(&host);
  bridge::showExitDialogue();
  // Capture starts after the dialog is up, so the one line counted below comes from leaveGame
  // alone. This host has no leave callback: the dialog still closes, and the log tells why nothing
  // else happened.
  LogCapture log;
  host.leaveGame();
  EXPECT_FALSE(host.exitDialogShown());
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("no way to leave"), std::string::npos) << log.lines[0];
}

TEST_F(DesktopHostTest, OnlyHttpsAddressesReachTheGateAndEveryOtherIsRefusedWithOneLogLine) {
  struct Case {
    const char* name;
    std::string address;
    bool openable;
  };
  const Case cases[] = {
      {"store page", "https://store.example/apps/details?id=farm.brindlewick", true},
      {"upper-case scheme", "HTTPS://store.example/dev", true},
      {"plain http", "http://store.example/apps", false},
      {"a file", "file:///etc/passwd", false},
      {"script", "javascript:alert(1)", false},
      {"store scheme", "market://details?id=farm.brindlewick", false},
      {"empty", "", false},
      {"scheme only", "https://", false},
      {"no host", "https:///path", false},
      {"a space", "https://store.example/a b", false},
      {"a newline", "https://store.example/\nrm -rf", false},
      {"leading space", " https://store.example/", false},
      {"too long", "https://store.example/" + std::string(3000, 'a'), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The static check and the route through openURL are tested side by side, so the rule and its
    // use cannot drift apart. A fresh host per case matters too: an open gate would swallow the
    // next address and keep the old one.
    EXPECT_EQ(DesktopHost::isOpenableAddress(c.address), c.openable);
    DesktopHost host = demoHost();
    bridge::setHostChannel(&host);
    LogCapture log;
    bridge::openURL(c.address.c_str());
    EXPECT_EQ(host.gate() != nullptr, c.openable);
    if (c.openable) {
      EXPECT_EQ(host.gateAddress(), c.address);
      EXPECT_TRUE(log.lines.empty());
    } else {
      ASSERT_EQ(log.lines.size(), 1u);
      EXPECT_NE(log.lines[0].find("refused"), std::string::npos) << log.lines[0];
      // The address with a newline in it must not reach the log raw, or one refusal would read as
      // two entries.
      EXPECT_EQ(log.lines[0].find('\n'), std::string::npos) << "one line";
      // The too-long address has 22 characters before its 3000 letters, 3022 in all, so the bound
      // holds only if the line does not carry the address whole.
      EXPECT_LT(log.lines[0].size(), 300u);
    }
  }
  EXPECT_TRUE(opened.empty()) << "nothing opens before the gate is passed";
}

TEST_F(DesktopHostTest, TheRightSumOpensTheAddressOnceAndAWrongOneAsksAFreshSum) {
  DesktopHost host = demoHost();
  bridge::setHostChannel(&host);
  bridge::openURL("https://store.example/dev");
  ASSERT_NE(host.gate(), nullptr);
  EXPECT_EQ(host.modal(), Modal::Gate);
  const int answer = host.gate()->answer();
  // The first digit leaves the gate waiting. The second one decides: on the right sum the host
  // calls openAddress, then has no gate any more, so pointers from gate() must not be kept across
  // a complete answer.
  EXPECT_EQ(host.pressGateDigit(answer / 10), ParentalGate::Result::Waiting);
  EXPECT_TRUE(opened.empty()) << "half an answer opens nothing";
  EXPECT_EQ(host.pressGateDigit(answer % 10), ParentalGate::Result::Passed);
  EXPECT_EQ(opened, std::vector<std::string>{"https://store.example/dev"});
  EXPECT_EQ(host.gate(), nullptr);
  EXPECT_EQ(host.modal(), Modal::None);

  bridge::openURL("https://store.example/app");
  // A copy, not a pointer, because the wrong try gives the host's gate a new sum and the old terms
  // are needed for the comparison.
  const ParentalGate before = *host.gate();
  EXPECT_EQ(typeAnswer(host, false), ParentalGate::Result::Failed);
  // The gate stays for another try, with a new sum and empty boxes, and the
  // overlay learns of the mistake from the count.
  ASSERT_NE(host.gate(), nullptr);
  EXPECT_EQ(host.wrongAnswers(), 1);
  EXPECT_TRUE(host.gate()->typed().empty());
  EXPECT_EQ(host.gate()->result(), ParentalGate::Result::Waiting);
  // One differing term is enough. Going from 12 + 30 to 30 + 12 would count as a new sum although
  // the answer is the same.
  EXPECT_TRUE(host.gate()->left() != before.left() || host.gate()->right() != before.right());
  EXPECT_EQ(opened.size(), 1u);
  EXPECT_EQ(typeAnswer(host, true), ParentalGate::Result::Passed);
  EXPECT_EQ(opened.size(), 2u) << "the link waited through the wrong try";

  bridge::openURL("https://store.example/app");
  host.cancelGate();
  EXPECT_EQ(host.gate(), nullptr);
  // Without a gate a press reports Failed, not Waiting, so a caller does not go on collecting
  // digits for a link that was given up.
  EXPECT_EQ(host.pressGateDigit(1), ParentalGate::Result::Failed) << "no gate to answer";
  EXPECT_EQ(opened.size(), 2u);
}

TEST_F(DesktopHostTest, ASecondLinkWhileTheGateIsOpenKeepsTheSameGate) {
  DesktopHost host = demoHost();
  bridge::setHostChannel(&host);
  bridge::openURL("https://store.example/dev");
  const ParentalGate* first = host.gate();
  const int left = first->left();
  const int right = first->right();
  bridge::openURL("https://store.example/app");
  // Neither the gate object nor its sum changes, and the second address is dropped, not queued.
  // The adult opens the link that was tapped first, and digits already typed keep their meaning.
  ASSERT_EQ(host.gate(), first);
  EXPECT_EQ(host.gate()->left(), left);
  EXPECT_EQ(host.gate()->right(), right);
  EXPECT_EQ(host.gateAddress(), "https://store.example/dev");
}

TEST_F(DesktopHostTest, APassedGateWithNoBrowserSaysSoInTheLog) {
  DesktopHostOptions options;
  options.gateSeed = 3;
  // No openAddress is set here. The gate still reports Passed, since the sum was right, and the
  // address goes to the log so that the adult can find it there.
  DesktopHost host(options);
  bridge::setHostChannel(&host);
  bridge::openURL("https://store.example/dev");
  LogCapture log;
  EXPECT_EQ(typeAnswer(host, true), ParentalGate::Result::Passed);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("https://store.example/dev"), std::string::npos);
}

// The grown-ups' corner: behind the gate, every switch told at once, a start
// at any chore the corner offers (and only those), the about card above it.
class CornerTest : public DesktopHostTest {
 protected:
  // A host that offers three chores and records the settings and chore starts it reports. The
  // settings are stored by value, so each entry in told is a snapshot of its moment.
  DesktopHost cornerHost() {
    DesktopHostOptions options;
    options.gateSeed = 5;
    options.chores = {"VegWash", "CowScene2", "WheatFlour"};
    options.settingsChanged = [this](const bridge::PlayerSettings& s) { told.push_back(s); };
    options.startChore = [this](const std::string& c) { started.push_back(c); };
    return DesktopHost(options);
  }
  // Registers the host and goes through the real gate. It returns void because gtest's ASSERT
  // macros need that, and a failed ASSERT leaves this helper only, not the test that called it.
  void openCorner(DesktopHost& host) {
    bridge::setHostChannel(&host);
    bridge::openGrownUpsCorner();
    ASSERT_EQ(host.modal(), Modal::Gate);
    EXPECT_EQ(host.gateFor(), DesktopHost::GateFor::Corner);
    EXPECT_FALSE(host.cornerShown()) << "not before the sum is right";
    ASSERT_EQ(typeAnswer(host, true), ParentalGate::Result::Passed);
    ASSERT_EQ(host.modal(), Modal::Corner);
  }
  std::vector<bridge::PlayerSettings> told;
  std::vector<std::string> started;
};

TEST_F(CornerTest, OpensOnlyBehindTheGateAndAWrongSumKeepsItShut) {
  DesktopHost host = cornerHost();
  bridge::setHostChannel(&host);
  bridge::openGrownUpsCorner();
  EXPECT_EQ(typeAnswer(host, false), ParentalGate::Result::Failed);
  EXPECT_FALSE(host.cornerShown());
  EXPECT_EQ(host.modal(), Modal::Gate);
  host.cancelGate();
  EXPECT_EQ(host.modal(), Modal::None);
  EXPECT_TRUE(opened.empty());
  // The cancelled gate leaves nothing behind: the whole way in, with a new gate, works again.
  openCorner(host);
  bridge::openGrownUpsCorner();
  EXPECT_EQ(host.modal(), Modal::Corner) << "a second tap does not ask again";
}

TEST_F(CornerTest, EverySwitchIsToldAtOnceAndTheVolumeStaysInItsRange) {
  DesktopHost host = cornerHost();
  openCorner(host);
  host.toggleMusic();
  host.toggleSounds();
  host.toggleFullscreen();
  // Each report carries the full settings, so the third one shows all three changes together.
  // Music and sounds start on, full screen starts off.
  ASSERT_EQ(told.size(), 3u);
  EXPECT_FALSE(told[2].music);
  EXPECT_FALSE(told[2].sounds);
  EXPECT_TRUE(told[2].fullscreen);
  // Volume moves by 20 and starts at 80. Of the eight steps up, one changes it and seven meet the
  // end; of the eight down, five change it and three do not.
  for (int i = 0; i < 8; ++i) host.stepVolume(+1);
  EXPECT_EQ(host.settings().volume, 100);
  for (int i = 0; i < 8; ++i) host.stepVolume(-1);
  EXPECT_EQ(host.settings().volume, 0);
  // 80 up to 100 (one step), then five down to 0: a change is told, a step
  // against the end is not.
  EXPECT_EQ(told.size(), 3u + 1u + 5u);
  host.toggleMusic();
  EXPECT_TRUE(host.settings().music);
}

// How the child plays: each switch flips its own setting only, is told at
// once, and flips back.
TEST_F(CornerTest, ThePlaySwitchesEachFlipTheirOwnSetting) {
  struct Case {
    const char* name;
    // Member pointers let one loop drive each switch beside the field it should change. A new play
    // switch needs just one more row below.
    void (DesktopHost::*toggle)();
    bool bridge::PlayerSettings::*setting;
  };
  const Case cases[] = {
      {"one button", &DesktopHost::toggleOneButton, &bridge::PlayerSettings::oneButton},
      {"larger pointer", &DesktopHost::toggleLargerPointer, &bridge::PlayerSettings::largerPointer},
      {"reduced motion", &DesktopHost::toggleReducedMotion, &bridge::PlayerSettings::reducedMotion},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    told.clear();
    DesktopHost host = cornerHost();
    openCorner(host);
    (host.*c.toggle)();
    ASSERT_EQ(told.size(), 1u);
    // Comparing whole settings catches a switch that also touches a neighbour. This relies on the
    // host starting from default settings and on opening the corner reporting nothing.
    bridge::PlayerSettings expected;
    expected.*c.setting = true;
    EXPECT_EQ(told[0], expected) << "only its own setting changed";
    EXPECT_EQ(host.settings(), expected);
    (host.*c.toggle)();
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[1], bridge::PlayerSettings{});
  }
}

TEST_F(CornerTest, StartsAnOfferedChoreOrWhereTheChildStopped) {
  DesktopHost host = cornerHost();
  openCorner(host);
  // A refused name leaves the corner open, so the adult can still choose. Going on with no chore
  // reached is refused in the same quiet way.
  host.startChore("HorseScene");
  EXPECT_TRUE(started.empty()) << "not a chore the corner offers";
  EXPECT_TRUE(host.cornerShown());
  host.goOnWhereWeStopped();
  EXPECT_TRUE(started.empty()) << "no chore reached yet";
  host.startChore("CowScene2");
  EXPECT_EQ(started, std::vector<std::string>{"CowScene2"});
  EXPECT_EQ(host.modal(), Modal::None) << "the corner closes on the chore";

  // Reaching a chore is reported by the game and works with the corner closed. Starting CowScene2
  // told nothing by itself, so the single entry counted below comes from here, and the repeated
  // call adds none.
  host.choreReached("WheatFlour");
  host.choreReached("WheatFlour");
  ASSERT_EQ(told.size(), 1u) << "told once per new chore";
  EXPECT_EQ(told[0].reachedChore, "WheatFlour");
  host.startChore("VegWash");
  EXPECT_EQ(started.size(), 1u) << "only from the open corner";
  openCorner(host);
  host.goOnWhereWeStopped();
  EXPECT_EQ(started.back(), "WheatFlour");
}

TEST_F(CornerTest, TheAboutCardSitsOverTheCornerAndClosesBackToIt) {
  DesktopHost host = cornerHost();
  host.openAbout();
  EXPECT_EQ(host.modal(), Modal::None) << "only from the corner";
  openCorner(host);
  host.openAbout();
  EXPECT_EQ(host.modal(), Modal::About);
  host.closeAbout();
  EXPECT_EQ(host.modal(), Modal::Corner);
  host.openAbout();
  // Closing the corner from under the about card takes both away. If the card's state stayed set,
  // it could come back by itself or hold the input with no corner behind it.
  host.closeCorner();
  EXPECT_EQ(host.modal(), Modal::None);
}

TEST_F(DesktopHostTest, TheTopmostWindowTakesTheInput) {
  DesktopHost host = demoHost();
  bridge::setHostChannel(&host);
  bridge::requestNewInterstitial();
  bridge::showAdmobInterstitial();
  EXPECT_EQ(host.modal(), Modal::Interstitial);
  // The windows stack in a fixed order: exit dialog over gate over interstitial. Each one opened
  // here covers the one before without closing it, so answering the top one uncovers the next.
  bridge::openURL("https://store.example/dev");
  EXPECT_EQ(host.modal(), Modal::Gate);
  bridge::showExitDialogue();
  EXPECT_EQ(host.modal(), Modal::ExitDialog);
  host.stayInGame();
  EXPECT_EQ(host.modal(), Modal::Gate);
  host.cancelGate();
  EXPECT_EQ(host.modal(), Modal::Interstitial);
}

// Two two-digit terms: beyond a five-year-old's counting, a moment for an adult.
TEST(ParentalGate, EverySumIsTwoTwoDigitTermsWithATwoDigitAnswer) {
  // Indexed by the answer itself, and 100 slots cover the largest, 49 + 49 = 98.
  std::vector<int> seen(100, 0);
  for (std::uint32_t seed = 0; seed < 20000; ++seed) {
    const ParentalGate gate(seed);
    ASSERT_GE(gate.left(), 11);
    ASSERT_LE(gate.left(), 49);
    ASSERT_GE(gate.right(), 11);
    ASSERT_LE(gate.right(), 49);
    ASSERT_GE(gate.answer(), 22);
    ASSERT_LE(gate.answer(), 98);
    ++seen[static_cast<std::size_t>(gate.answer())];
  }
  // The ends are the rarest: 22 comes from 11 + 11 alone and 98 from 49 + 49 alone, each one pair
  // out of 39 × 39 = 1521. An even draw over 20,000 seeds gives about 13 of each, so a zero points
  // to a skewed or narrowed range.
  for (int answer = 22; answer <= 98; ++answer) {
    EXPECT_GT(seen[static_cast<std::size_t>(answer)], 0) << answer << " never came up";
  }
}

TEST(ParentalGate, TheSeedDecidesTheSumAndDifferentSeedsDrawDifferentSums) {
  std::vector<std::pair<int, int>> sums;
  for (std::uint32_t seed = 0; seed < 50; ++seed) {
    const ParentalGate first(seed);
    const ParentalGate again(seed);
    ASSERT_EQ(first.left(), again.left()) << seed;
    ASSERT_EQ(first.right(), again.right()) << seed;
    sums.emplace_back(first.left(), first.right());
  }
  // std::unique removes equal neighbours only, so the pairs are sorted first to count distinct
  // sums.
  std::sort(sums.begin(), sums.end());
  sums.erase(std::unique(sums.begin(), sums.end()), sums.end());
  EXPECT_GE(sums.size(), 10u) << "fifty seeds, nearly always the same sum";
}

// A host with a gate seed asks the same sums run after run; each new link
// draws a new sum, so a child cannot learn one answer by heart.
TEST_F(DesktopHostTest, AGateSeedGivesTheSameSumsEveryRun) {
  auto sumsOf = [](std::uint32_t seed) {
    DesktopHostOptions options;
    options.gateSeed = seed;
    DesktopHost host(options);
    bridge::setHostChannel(&host);
    std::vector<std::pair<int, int>> sums;
    for (int link = 0; link < 8; ++link) {
      bridge::openURL("https://store.example/dev");
      sums.emplace_back(host.gate()->left(), host.gate()->right());
      // Needed for a new draw: while a gate is open, another link keeps its sum, and all eight
      // entries would be equal.
      host.cancelGate();
    }
    // The lambda's host dies on return, and this lambda runs several times in one test, so the
    // channel is cleared here and not left to TearDown.
    bridge::setHostChannel(nullptr);
    return sums;
  };
  const auto run = sumsOf(7);
  EXPECT_EQ(sumsOf(7), run);
  EXPECT_NE(sumsOf(8), run);
  // Counts how often the first sum of the run comes up. Repeats are allowed; all eight being the
  // same is not.
  EXPECT_LT(std::count(run.begin(), run.end(), run.front()), 8) << "a new sum for each link";
}

TEST(ParentalGate, OnlyDigitsCountAndNothingCountsAfterTheResult) {
  ParentalGate gate(5);
  // Values outside 0 to 9 are ignored without using up a box, so the two real digits that follow
  // still make the answer.
  EXPECT_EQ(gate.press(-1), ParentalGate::Result::Waiting);
  EXPECT_EQ(gate.press(10), ParentalGate::Result::Waiting);
  EXPECT_TRUE(gate.typed().empty());
  EXPECT_EQ(gate.press(gate.answer() / 10), ParentalGate::Result::Waiting);
  EXPECT_EQ(gate.press(gate.answer() % 10), ParentalGate::Result::Passed);
  // The result is final: a late press returns it again and leaves the typed digits at two.
  EXPECT_EQ(gate.press(3), ParentalGate::Result::Passed);
  EXPECT_EQ(gate.typed().size(), 2u);
}

// A child tapping the keypad at random: about one try in a hundred passes.
TEST(ParentalGate, RandomTapsPassAboutOnceInAHundredTries) {
  constexpr int kTries = 20'000;
  // A fixed seed makes the taps repeatable. The standard does not fix the distribution's
  // algorithm, so the exact count may differ between libraries, which is why the test checks a
  // range.
  std::mt19937 child(2024);
  std::uniform_int_distribution<int> key(0, 9);
  int passed = 0;
  for (int i = 0; i < kTries; ++i) {
    ParentalGate gate(static_cast<std::uint32_t>(i));
    ParentalGate::Result result = ParentalGate::Result::Waiting;
    // Ends after two taps, as the second digit decides. Of the 100 equally likely pairs from 00 to
    // 99, one matches the sum, hence one pass in a hundred.
    while (result == ParentalGate::Result::Waiting) {
      result = gate.press(key(child));
    }
    passed += result == ParentalGate::Result::Passed ? 1 : 0;
  }
  // 1 % of 20,000 is 200; 140..260 is more than four standard deviations wide.
  EXPECT_GT(passed, 140);
  EXPECT_LT(passed, 260);
}

// Classroom mode: the way out of the game waits behind the grown-ups' sum.
class ClassroomTest : public DesktopHostTest {
 protected:
  // How classroom mode came on: kept in the settings, or for this run (--kiosk).
  DesktopHost classroomHost(bool kept, bool thisRun) {
    // Either flag alone puts the host in classroom mode. They stay apart because the settings are
    // reported to be kept, while the flag for this run is not part of them.
    DesktopHostOptions options;
    options.gateSeed = 3;
    options.settings.classroom = kept;
    options.classroomThisRun = thisRun;
    options.leave = [this] { ++leaves; };
    options.openAddress = [this](const std::string& a) { opened.push_back(a); };
    options.settingsChanged = [this](const bridge::PlayerSettings& s) { told.push_back(s); };
    return DesktopHost(options);
  }
  int leaves = 0;
  std::vector<bridge::PlayerSettings> told;
};

TEST_F(ClassroomTest, LeaveInTheExitDialogAsksTheSumAndOnlyTheRightOneLeaves) {
  for (const auto& [kept, thisRun] : {std::pair{true, false}, std::pair{false, true}}) {
    leaves = 0;
    DesktopHost host = classroomHost(kept, thisRun);
    bridge::setHostChannel(&host);
    bridge::showExitDialogue();
    // In classroom mode this answer does not leave: the dialog gives way to a gate whose purpose
    // is Leave. That purpose survives a wrong try, so the right sum after it still ends the game.
    host.leaveGame();
    EXPECT_EQ(leaves, 0) << "kept " << kept;
    ASSERT_EQ(host.modal(), Modal::Gate);
    EXPECT_EQ(host.gateFor(), DesktopHost::GateFor::Leave);
    EXPECT_EQ(typeAnswer(host, false), ParentalGate::Result::Failed);
    EXPECT_EQ(leaves, 0) << "a child's guess keeps the game";
    EXPECT_EQ(typeAnswer(host, true), ParentalGate::Result::Passed);
    EXPECT_EQ(leaves, 1);
    EXPECT_EQ(host.modal(), Modal::None);
  }
}

TEST_F(ClassroomTest, TheWindowsCloseAsksTheSumAndClosingTheGateKeepsTheGame) {
  DesktopHost open = classroomHost(false, false);
  // True lets the window close now. False means the host has put up the gate instead, and leaving
  // then comes through the leave callback once the sum is right.
  EXPECT_TRUE(open.askToClose()) << "out of classroom mode the window just closes";
  EXPECT_EQ(open.modal(), Modal::None);

  DesktopHost host = classroomHost(true, false);
  bridge::setHostChannel(&host);
  bridge::showExitDialogue();
  EXPECT_FALSE(host.askToClose());
  EXPECT_FALSE(host.exitDialogShown()) << "the gate takes the dialog's place";
  ASSERT_EQ(host.modal(), Modal::Gate);
  EXPECT_EQ(host.gateFor(), DesktopHost::GateFor::Leave);
  const int sum = host.gate()->answer();
  // A close pressed while the Leave gate is up must not redraw the sum, or digits already typed
  // would belong to another one.
  EXPECT_FALSE(host.askToClose());
  EXPECT_EQ(host.gate()->answer(), sum) << "pressing close again keeps the same sum";
  host.cancelGate();
  EXPECT_EQ(host.modal(), Modal::None);
  EXPECT_EQ(leaves, 0);
  EXPECT_FALSE(host.askToClose());
  typeAnswer(host, true);
  EXPECT_EQ(leaves, 1);
}

TEST_F(ClassroomTest, AStoreGateGivesWayToTheCloseGate) {
  DesktopHost plain = classroomHost(false, false);
  bridge::setHostChannel(&plain);
  bridge::openURL("https://example.org/");
  ASSERT_EQ(plain.gateFor(), DesktopHost::GateFor::StoreLink);
  // Turns classroom mode on while the store gate is still open. The close request then takes that
  // gate over: its purpose becomes Leave and the stored address is emptied, so a right sum cannot
  // do both things.
  plain.toggleClassroom();
  EXPECT_FALSE(plain.askToClose());
  EXPECT_EQ(plain.gateFor(), DesktopHost::GateFor::Leave);
  EXPECT_TRUE(plain.gateAddress().empty());
  typeAnswer(plain, true);
  EXPECT_TRUE(opened.empty()) << "the right sum leaves; it opens no store page";
  EXPECT_EQ(leaves, 1);
}

TEST_F(ClassroomTest, TheStoreIsHiddenInClassroomModeOrByItsOwnSwitch) {
  struct Case {
    const char* name;
    bool classroom, thisRun, hideStore, hidden;
  };
  const Case cases[] = {
      {"neither", false, false, false, false},
      {"classroom kept", true, false, false, true},
      {"classroom this run", false, true, false, true},
      {"no store alone", false, false, true, true},
  };
  for (const Case& c : cases) {
    opened.clear();
    DesktopHostOptions options;
    options.settings.classroom = c.classroom;
    options.settings.hideStore = c.hideStore;
    options.classroomThisRun = c.thisRun;
    options.openAddress = [this](const std::string& a) { opened.push_back(a); };
    DesktopHost host(options);
    bridge::setHostChannel(&host);
    EXPECT_EQ(bridge::areStoreLinksHidden(), c.hidden) << c.name;
    LogCapture log;
    bridge::openURL("https://example.org/");
    EXPECT_EQ(host.gate() != nullptr, !c.hidden) << c.name;
    // A hidden store still logs the one refused tap, while an allowed link opens the gate in
    // silence.
    EXPECT_EQ(log.lines.size(), c.hidden ? 1u : 0u) << c.name;
    // Hiding the store does not imply classroom mode: in the last case links are gone, yet leaving
    // would need no sum.
    EXPECT_EQ(host.classroom(), c.classroom || c.thisRun) << c.name;
  }
}

TEST_F(ClassroomTest, TheSwitchesAreKeptButThisRunsModeNeverIs) {
  DesktopHost kiosk = classroomHost(false, true);
  // Any switch reports the whole settings, so this is where the mode of this run could slip into
  // what is kept. The report must show the stored value, false.
  kiosk.toggleHideStore();
  ASSERT_EQ(told.size(), 1u);
  EXPECT_TRUE(told.back().hideStore);
  EXPECT_FALSE(told.back().classroom) << "--kiosk holds for its run only";

  DesktopHost host = classroomHost(false, false);
  host.toggleClassroom();
  EXPECT_TRUE(told.back().classroom);
  EXPECT_TRUE(told.back().fullscreen) << "classroom mode brings full screen";
  const std::size_t before = told.size();
  host.toggleFullscreen();
  EXPECT_EQ(told.size(), before) << "full screen stays on in classroom mode";
  EXPECT_TRUE(host.settings().fullscreen);
  // Turning the mode off leaves full screen on, so the next toggle is the one that switches it
  // off.
  host.toggleClassroom();
  host.toggleFullscreen();
  EXPECT_FALSE(told.back().fullscreen) << "after classroom mode it is the grown-up's again";
}

TEST_F(CornerTest, TheRestTimeGoesRoundItsChoicesAndEachCountsFromNow) {
  DesktopHost host = cornerHost();
  openCorner(host);
  std::vector<int> chosen;
  for (int i = 0; i < 4; ++i) {
    host.nextRestTime();
    chosen.push_back(told.back().restMinutes);
  }
  EXPECT_EQ(chosen, (std::vector<int>{10, 20, 30, 0}));
  // Back to 10 minutes after the full round. The corner is then closed because time does not count
  // while it is open, and nine minutes stay short of the rest.
  host.nextRestTime();
  host.closeCorner();
  host.passTime(9 * 60);
  host.nextRestTime();  // 20 now: the nine minutes played do not count towards it
  EXPECT_EQ(host.playedSeconds(), 0);
}

TEST_F(CornerTest, OnlyPlayCountsAndTheSumPassedAtRestStartsTheClockAgain) {
  DesktopHostOptions options;
  options.gateSeed = 8;
  options.settings.restMinutes = 10;
  DesktopHost host(options);
  bridge::setHostChannel(&host);
  EXPECT_FALSE(bridge::isRestTime());
  host.passTime(5 * 60);
  bridge::openGrownUpsCorner();
  host.passTime(60 * 60);  // the gate, then the corner, stay up an hour
  // A right sum before rest is due opens the corner but does not restart the clock: the five
  // minutes already played are still there below.
  typeAnswer(host, true);
  host.passTime(60 * 60);
  host.closeCorner();
  bridge::showExitDialogue();
  host.passTime(60 * 60);
  host.stayInGame();
  EXPECT_EQ(host.playedSeconds(), 5 * 60) << "no host window's time is play";
  EXPECT_FALSE(bridge::isRestTime());
  // 300 + 300 seconds make exactly the 600 of a ten-minute limit, and rest is due on reaching it,
  // not after passing it.
  host.passTime(5 * 60);
  EXPECT_TRUE(bridge::isRestTime());

  bridge::openGrownUpsCorner();
  EXPECT_TRUE(host.restDue()) << "the sum alone is not a grown-up";
  typeAnswer(host, false);
  EXPECT_TRUE(host.restDue());
  typeAnswer(host, true);
  EXPECT_FALSE(bridge::isRestTime()) << "a grown-up came: ten more minutes from now";
  EXPECT_EQ(host.playedSeconds(), 0);
}

}  // namespace
