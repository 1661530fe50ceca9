// The scene-facing calls through whatever channel is current.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge/Host.h"
#include "bridge/HostChannel.h"
#include "bridge/RecordingHost.h"

namespace {

using bridge::HostCall;
using bridge::RecordingHost;

// method is the name the host should record. call is a plain function pointer, so the lambdas that
// fill it cannot capture anything.
struct Wrapper {
  const char* method;
  void (*call)();
};

// The row order counts: one test compares the record with this table index by index and reads
// openURL at calls[3] and isInterstialClosed at calls[6]. A row inserted before either one shifts
// those numbers.
const Wrapper kWrappers[] = {
    {"showAddBanner", [] { bridge::showAddBanner(); }},
    {"hideAddBanner", [] { bridge::hideAddBanner(); }},
    {"showExitDialogue", [] { bridge::showExitDialogue(); }},
    {"openURL", [] { bridge::openURL("https://example.org/"); }},
    {"requestNewInterstitial", [] { bridge::requestNewInterstitial(); }},
    {"showAdmobInterstitial", [] { bridge::showAdmobInterstitial(); }},
    {"isInterstialClosed", [] { (void)bridge::isInterstialClosed(); }},
};

class HostTest : public ::testing::Test {
 protected:
  // The current channel is a raw pointer to a member of this fixture, so it is dropped before the
  // fixture is destroyed and the next test begins without it.
  void TearDown() override { bridge::setHostChannel(nullptr); }
  RecordingHost host;
};

TEST_F(HostTest, WithNoChannelEveryCallIsSkippedAndTheAnswerIsFalse) {
  bridge::setHostChannel(nullptr);
  for (const Wrapper& w : kWrappers) {
    w.call();
  }
  EXPECT_EQ(bridge::hostChannel(), nullptr);
  EXPECT_FALSE(bridge::isInterstialClosed());
}

TEST_F(HostTest, EachWrapperMakesItsOwnCallWithItsArgumentAndAnswer) {
  bridge::setHostChannel(&host);
  ASSERT_EQ(bridge::hostChannel(), &host);
  for (const Wrapper& w : kWrappers) {
    w.call();
  }
  const std::vector<HostCall>& calls = host.calls();
  // This stops the test on a mismatch, because the loop runs to calls.size() and a longer record
  // would index past the end of kWrappers.
  ASSERT_EQ(calls.size(), std::size(kWrappers));
  for (std::size_t i = 0; i < calls.size(); ++i) {
    SCOPED_TRACE(kWrappers[i].method);
    EXPECT_EQ(calls[i].method, kWrappers[i].method);
    // The optionals tell absence from a value: an argument must exist for openURL alone, and a
    // result, even a false one, for the question alone.
    const bool isOpen = calls[i].method == "openURL";
    const bool isQuestion = calls[i].method == "isInterstialClosed";
    EXPECT_EQ(calls[i].arg.has_value(), isOpen);
    EXPECT_EQ(calls[i].result.has_value(), isQuestion);
  }
  EXPECT_EQ(calls[3].arg, "https://example.org/");
  EXPECT_EQ(calls[6].result, false);
}

TEST_F(HostTest, TheAnswerIsTheHostsAndANullAddressArrivesEmpty) {
  bridge::setHostChannel(&host);
  host.setInterstitialClosed(true);
  EXPECT_TRUE(bridge::isInterstialClosed());
  host.setInterstitialClosed(false);
  EXPECT_FALSE(bridge::isInterstialClosed());
  bridge::openURL(nullptr);
  ASSERT_EQ(host.calls().size(), 3u);
  EXPECT_EQ(host.calls()[0].result, true);
  EXPECT_EQ(host.calls()[1].result, false);
  // The argument must be present and empty; an optional without a value would not compare equal to
  // "".
  EXPECT_EQ(host.calls()[2].arg, "");
}

TEST_F(HostTest, AMissingMethodIsSkippedUnrecordedAndAnswersFalse) {
  bridge::setHostChannel(&host);
  // Set to true so that the false below has to come from the method being missing, not from the
  // host's own answer.
  host.setInterstitialClosed(true);
  host.setMissing("isInterstialClosed");
  host.setMissing("openURL");
  EXPECT_FALSE(bridge::isInterstialClosed());
  bridge::openURL("https://example.org/");
  bridge::showAddBanner();
  ASSERT_EQ(host.calls().size(), 1u);
  EXPECT_EQ(host.calls()[0].method, "showAddBanner");
  EXPECT_TRUE(host.isMissing("openURL"));
  EXPECT_FALSE(host.isMissing("showAddBanner"));

  // Starts as true to show that callBoolean writes false into it even when it reports that no call
  // was made.
  bool answer = true;
  EXPECT_FALSE(host.callBoolean(bridge::kIsInterstialClosed, answer));
  EXPECT_FALSE(answer);
  EXPECT_FALSE(host.callVoid(bridge::kOpenURL, "https://example.org/"));
  EXPECT_TRUE(host.callVoid(bridge::kShowAddBanner, nullptr));
}

TEST_F(HostTest, AllMissingSkipsEverything) {
  bridge::setHostChannel(&host);
  host.setInterstitialClosed(true);
  host.setAllMissing();
  for (const Wrapper& w : kWrappers) {
    w.call();
    EXPECT_TRUE(host.isMissing(w.method));
  }
  EXPECT_TRUE(host.calls().empty());
  EXPECT_FALSE(bridge::isInterstialClosed());
}

TEST_F(HostTest, CountsAndTheCallbackSeeEveryRecordedCallInOrder) {
  bridge::setHostChannel(&host);
  std::vector<std::string> seen;
  host.onCall = [&](const HostCall& call) {
    seen.push_back(call.method + (call.arg ? "(" + *call.arg + ")" : ""));
  };
  bridge::showAdmobInterstitial();
  bridge::showAdmobInterstitial();
  bridge::openURL("https://example.org/a");
  EXPECT_EQ(host.count("showAdmobInterstitial"), 2u);
  EXPECT_EQ(host.count("openURL"), 1u);
  EXPECT_EQ(host.count("hideAddBanner"), 0u);
  EXPECT_EQ(seen, (std::vector<std::string>{"showAdmobInterstitial", "showAdmobInterstitial",
                                            "openURL(https://example.org/a)"}));
  host.clear();
  EXPECT_TRUE(host.calls().empty());
  EXPECT_EQ(host.count("showAdmobInterstitial"), 0u);
}

TEST_F(HostTest, ACallbackThatClearsTheRecordIsSafe) {
  bridge::setHostChannel(&host);
  std::string last;
  host.onCall = [&](const HostCall& call) {
    // Clearing comes before the read: a reference into the cleared record would dangle by the next
    // line.
    host.clear();
    last = call.method;  // the call it was given is still whole
  };
  bridge::hideAddBanner();
  EXPECT_EQ(last, "hideAddBanner");
  // If the host added the call after the callback returned, one entry would be left here.
  EXPECT_TRUE(host.calls().empty());
}

}  // namespace
