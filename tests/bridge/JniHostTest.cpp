// The JNI channel against a real JVM running with -Xcheck:jni: the stand-in
// Java classes under tests/java record what reached them.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "TestJvm.h"
#include "bridge/Host.h"
#include "bridge/HostChannel.h"
#include "bridge/HostMethods.h"
#include "bridge/JniHost.h"

namespace {

using bridge::HostMethod;
using bridge::JniClassPaths;
using bridge::JniHost;

// Both the wrapper row for openURL and callThrough send this text, so the last recorded argument
// is the same whichever of them ran last.
constexpr const char* kAddress = "https://example.org/brindlewick";

// Ties a method's descriptor to its wrapper, so a test can call the channel directly and through
// the global channel and compare the two.
struct MethodCase {
  const HostMethod* method;
  void (*call)();  // through the scene-facing wrapper
};

const MethodCase kMethods[] = {
    {&bridge::kShowAddBanner, [] { bridge::showAddBanner(); }},
    {&bridge::kHideAddBanner, [] { bridge::hideAddBanner(); }},
    {&bridge::kShowExitDialogue, [] { bridge::showExitDialogue(); }},
    {&bridge::kOpenURL, [] { bridge::openURL(kAddress); }},
    {&bridge::kRequestNewInterstitial, [] { bridge::requestNewInterstitial(); }},
    {&bridge::kShowAdmobInterstitial, [] { bridge::showAdmobInterstitial(); }},
    {&bridge::kIsInterstialClosed, [] { (void)bridge::isInterstialClosed(); }},
};

// In a JNI signature the return type follows the closing parenthesis and Z means boolean, so "()Z"
// matches and "(Ljava/lang/String;)V" does not.
bool isBoolean(const HostMethod& m) {
  return std::string(m.signature).ends_with(")Z");
}

// Calls the channel directly; returns what it reported (found and called).
bool callThrough(bridge::HostChannel& channel, const HostMethod& m, bool* answer = nullptr) {
  if (isBoolean(m)) {
    // Starts as true so that a channel which fails without writing its answer is noticed by the
    // tests that expect false.
    bool result = true;
    const bool called = channel.callBoolean(m, result);
    if (answer != nullptr) {
      *answer = result;
    }
    return called;
  }
  // The address goes along with each void method, not just openURL, and the tests still expect the
  // others to succeed.
  return channel.callVoid(m, kAddress);
}

class JniHostTest : public ::testing::Test {
 protected:
  // The order matters: resetCalls needs a working environment, and the output mark is taken last
  // so that a test is judged only by what is printed after its own start.
  void SetUp() override {
    ASSERT_NE(testjvm::vm(), nullptr) << "the JVM did not start";
    env_ = testjvm::env();
    ASSERT_NE(env_, nullptr);
    testjvm::resetCalls();
    mark_ = testjvm::outputSize();
  }

  void TearDown() override {
    bridge::setHostChannel(nullptr);
    // TearDown also runs when an assertion in SetUp has failed, and then there is no environment
    // to ask.
    if (env_ == nullptr) {
      return;
    }
    EXPECT_FALSE(env_->ExceptionCheck()) << "left with a pending Java exception";
    if (!warningsExpected_) {
      // The captured output is shared by the whole run, so the search begins at this test's mark
      // and skips earlier warnings.
      const std::string printed = testjvm::outputSince(mark_);
      EXPECT_EQ(printed.find("WARNING"), std::string::npos) << "the VM warned:\n" << printed;
    }
  }

  JNIEnv* env_ = nullptr;
  std::size_t mark_ = 0;
  // Set by a test that provokes a checked-JNI warning itself, which would otherwise fail in
  // TearDown.
  bool warningsExpected_ = false;
};

TEST_F(JniHostTest, EveryMethodReachesItsJavaMethodOnceWithNothingLeftBehind) {
  JniHost host(testjvm::vm());
  bridge::setHostChannel(&host);
  for (const MethodCase& c : kMethods) {
    SCOPED_TRACE(c.method->name);
    const int localsBefore = testjvm::liveLocalRefs(env_);
    // liveLocalRefs returns -1 when it cannot count. Without this check two failed counts would
    // compare as equal and hide a leak.
    ASSERT_GE(localsBefore, 0) << "JVMTI could not count local references";
    c.call();
    EXPECT_EQ(testjvm::callCount(c.method->name), 1);
    EXPECT_FALSE(env_->ExceptionCheck());
    EXPECT_EQ(testjvm::liveLocalRefs(env_), localsBefore);
    // This is a second call to the same Java method, so it has to come after the check that the
    // count is 1.
    EXPECT_TRUE(callThrough(host, *c.method)) << "the channel reports it found and called";
  }
  bool had = false;
  EXPECT_EQ(testjvm::lastArg("openURL", &had), u"https://example.org/brindlewick");
  EXPECT_TRUE(had);
}

TEST_F(JniHostTest, IsInterstialClosedAnswersWhatJavaAnswers) {
  JniHost host(testjvm::vm());
  bridge::setHostChannel(&host);
  EXPECT_FALSE(bridge::isInterstialClosed());
  testjvm::setInterstitialClosed(true);
  EXPECT_TRUE(bridge::isInterstialClosed());
  testjvm::setInterstitialClosed(false);
  EXPECT_FALSE(bridge::isInterstialClosed());
  // Three questions must give three Java calls: an answer remembered on the native side would
  // leave the count lower.
  EXPECT_EQ(testjvm::callCount("isInterstialClosed"), 3);
}

TEST_F(JniHostTest, OpenUrlArrivesAsTheSameJavaString) {
  struct Case {
    const char* name;
    std::string utf8;
    std::u16string java;
  };
  // Each row pairs the UTF-8 bytes given to the channel with the UTF-16 text Java should hold. F0
  // 9F 90 84 is U+1F404, stored as the two units D83D DC04. In the malformed row FF and the
  // cut-off C3 are each replaced by one U+FFFD.
  const Case cases[] = {
      {"plain", "https://brindlewick.example/apps?id=farm&x=1#top",
       u"https://brindlewick.example/apps?id=farm&x=1#top"},
      {"empty", "", u""},
      {"accented", "https://example.org/caf\xC3\xA9", u"https://example.org/caf\u00E9"},
      // Four-byte UTF-8 is not "modified UTF-8": it must become a surrogate pair.
      {"beyond the BMP", "https://example.org/\xF0\x9F\x90\x84", u"https://example.org/\U0001F404"},
      {"malformed bytes", "https://example.org/\xFF\xC3", u"https://example.org/\uFFFD\uFFFD"},
  };
  JniHost host(testjvm::vm());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int localsBefore = testjvm::liveLocalRefs(env_);
    // Stops on failure, since lastArg would otherwise return the text left by the previous row.
    ASSERT_TRUE(host.callVoid(bridge::kOpenURL, c.utf8.c_str()));
    bool had = false;
    EXPECT_EQ(testjvm::lastArg("openURL", &had), c.java);
    EXPECT_TRUE(had);
    EXPECT_EQ(testjvm::liveLocalRefs(env_), localsBefore);
  }
  // A null address from the scene reaches Java as an empty string, never as null.
  bridge::setHostChannel(&host);
  bridge::openURL(nullptr);
  bool had = false;
  EXPECT_EQ(testjvm::lastArg("openURL", &had), u"");
  EXPECT_TRUE(had);
}

// Hosts that lack what the game calls. Each lookup fails for its own reason:
// no such class, a class that cannot initialise, or methods of the wrong shape
// (absent, not static, other parameters, other return type).
TEST_F(JniHostTest, MissingClassOrMethodIsSkippedSilently) {
  struct Variant {
    const char* name;
    const char* classPath;
    const char* recordedPrefix;  // what the stand-in records as, if it is reached
    const char* theOneThatExists;
  };
  const Variant variants[] = {
      {"missing class", "farm/brindlewick/test/NoSuchActivity", "", nullptr},
      {"broken initialiser", "farm/brindlewick/test/BrokenActivity", "BrokenActivity.", nullptr},
      {"wrong shapes", "farm/brindlewick/test/PartialActivity", "PartialActivity.",
       "showAdmobInterstitial"},
  };
  for (const Variant& v : variants) {
    SCOPED_TRACE(v.name);
    // The same class stands for both paths, so no method can be found through the other one.
    JniHost host(testjvm::vm(), JniClassPaths{v.classPath, v.classPath});
    bridge::setHostChannel(&host);
    for (const MethodCase& c : kMethods) {
      SCOPED_TRACE(c.method->name);
      // True for a single pair in the whole table: PartialActivity with showAdmobInterstitial. The
      // other combinations must be skipped.
      const bool exists =
          v.theOneThatExists != nullptr && std::string(c.method->name) == v.theOneThatExists;
      const int localsBefore = testjvm::liveLocalRefs(env_);
      bool answer = true;
      EXPECT_EQ(callThrough(host, *c.method, &answer), exists);
      if (isBoolean(*c.method)) {
        EXPECT_FALSE(answer) << "a missing boolean method answers false";
      }
      // Repeats the call through the wrapper, which has no return value to check, so the reference
      // count and the call count below cover both routes.
      c.call();
      EXPECT_FALSE(env_->ExceptionCheck());
      EXPECT_EQ(testjvm::liveLocalRefs(env_), localsBefore);
      // A method that exists was reached directly and through its wrapper, so
      // "PartialActivity.showAdmobInterstitial" stands at 2; a skipped one stays at 0.
      EXPECT_EQ(testjvm::callCount(std::string(v.recordedPrefix) + c.method->name), exists ? 2 : 0);
    }
    EXPECT_FALSE(bridge::isInterstialClosed());
  }
  // Stricter than TearDown, which looks for warnings: a printed Java stack trace from a failed
  // lookup would fail here too. The mark dates from SetUp, so the check covers all three variants.
  EXPECT_EQ(testjvm::outputSince(mark_), "") << "a skipped call prints nothing";
}

TEST_F(JniHostTest, ExceptionFromJavaIsClearedAndCountsAsAFailedCall) {
  JniHost host(testjvm::vm(), JniClassPaths{"farm/brindlewick/test/ThrowingActivity",
                                            "farm/brindlewick/test/ThrowingActivity"});
  for (const MethodCase& c : kMethods) {
    SCOPED_TRACE(c.method->name);
    const int localsBefore = testjvm::liveLocalRefs(env_);
    bool answer = true;
    // False means the same to the caller as a missing method. The call count of 1 below is what
    // shows that Java was reached and threw.
    EXPECT_FALSE(callThrough(host, *c.method, &answer));
    if (isBoolean(*c.method)) {
      EXPECT_FALSE(answer) << "a boolean call that threw answers false";
    }
    EXPECT_FALSE(env_->ExceptionCheck());
    EXPECT_EQ(testjvm::callCount(std::string("ThrowingActivity.") + c.method->name), 1)
        << "the method was reached and threw";
    EXPECT_EQ(testjvm::liveLocalRefs(env_), localsBefore);
  }
}

// JNI allows few functions while an exception is pending, so the channel has to clear an older one
// before its lookup. The older exception is not put back: none is pending afterwards.
TEST_F(JniHostTest, ExceptionAlreadyPendingDoesNotStopTheCall) {
  JniHost host(testjvm::vm());
  jclass runtime = env_->FindClass("java/lang/RuntimeException");
  ASSERT_NE(runtime, nullptr);
  env_->ThrowNew(runtime, "left behind by someone else");
  env_->DeleteLocalRef(runtime);
  EXPECT_TRUE(host.callVoid(bridge::kShowAddBanner, nullptr));
  EXPECT_FALSE(env_->ExceptionCheck());
  EXPECT_EQ(testjvm::callCount("showAddBanner"), 1);
}

// A plain TEST without the fixture, so it needs no JVM: a null JavaVM must make each call report
// false and still set the answer.
TEST(JniHostWithoutVm, SkipsEveryCall) {
  JniHost host(nullptr);
  bool answer = true;
  EXPECT_FALSE(host.callVoid(bridge::kShowAddBanner, nullptr));
  EXPECT_FALSE(host.callVoid(bridge::kOpenURL, kAddress));
  EXPECT_FALSE(host.callBoolean(bridge::kIsInterstialClosed, answer));
  EXPECT_FALSE(answer);
}

// On Android the engine's thread runs the game inside a native method called
// from Java, so a forgotten local reference lives until that method returns:
// thousands of calls in one frame would fill the local reference table. The
// count comes from the VM's own root scan; -Xcheck:jni adds its warning
// whenever a frame holds more locals than it asked room for.
TEST_F(JniHostTest, TenThousandCallsOfEachInOneNativeFrameLeaveNoLocalReference) {
  constexpr int kCalls = 10'000;
  JniHost host(testjvm::vm());
  JniHost missing(testjvm::vm(), JniClassPaths{"farm/brindlewick/test/NoSuchActivity",
                                               "farm/brindlewick/test/NoSuchActivity"});
  JniHost partial(testjvm::vm(), JniClassPaths{"farm/brindlewick/test/PartialActivity",
                                               "farm/brindlewick/test/PartialActivity"});
  JniHost throwing(testjvm::vm(), JniClassPaths{"farm/brindlewick/test/ThrowingActivity",
                                                "farm/brindlewick/test/ThrowingActivity"});
  testjvm::setInterstitialClosed(true);
  int before = -1;
  int after = -1;
  int pendingSeen = 0;
  // The body only gathers numbers; they are checked once the native frame has returned. Both
  // counts use the frame's own env and enclose the calls through all four hosts.
  testjvm::inNativeFrame([&](JNIEnv* env) {
    before = testjvm::liveLocalRefs(env);
    bridge::setHostChannel(&host);
    for (int i = 0; i < kCalls; ++i) {
      for (const MethodCase& c : kMethods) {
        c.call();
      }
      pendingSeen += env->ExceptionCheck() ? 1 : 0;
    }
    // The failing paths get 1,000 rounds each: class not found, methods not found and methods that
    // throw, each of which could leave a class, string or exception reference behind.
    for (bridge::HostChannel* other :
         {static_cast<bridge::HostChannel*>(&missing), static_cast<bridge::HostChannel*>(&partial),
          static_cast<bridge::HostChannel*>(&throwing)}) {
      bridge::setHostChannel(other);
      for (int i = 0; i < kCalls / 10; ++i) {
        for (const MethodCase& c : kMethods) {
          c.call();
        }
        pendingSeen += env->ExceptionCheck() ? 1 : 0;
      }
    }
    after = testjvm::liveLocalRefs(env);
  });
  ASSERT_GE(before, 0) << "JVMTI could not count local references";
  // One reference lost per call would make this differ by thousands.
  EXPECT_EQ(after, before);
  EXPECT_EQ(pendingSeen, 0);
  for (const MethodCase& c : kMethods) {
    EXPECT_EQ(testjvm::callCount(c.method->name), kCalls) << c.method->name;
  }
  RecordProperty("localRefsBefore", before);
  RecordProperty("localRefsAfter", after);
  // The total is 10,000 * 7 + 3 * 1,000 * 7 = 91,000 calls. The 7 is the number of rows in
  // kMethods and has to change with that table.
  std::printf("live local refs in the native frame: %d before, %d after %d calls\n", before, after,
              kCalls * 7 + 3 * (kCalls / 10) * 7);
}

// The two measurements above must see a real leak, or their silence means nothing.
TEST_F(JniHostTest, ALeakInANativeFrameIsSeenByBothMeasures) {
  warningsExpected_ = true;
  constexpr int kLeaked = 40;
  int before = -1;
  int after = -1;
  testjvm::inNativeFrame([&](JNIEnv* env) {
    before = testjvm::liveLocalRefs(env);
    for (int i = 0; i < kLeaked; ++i) {
      // The returned reference is dropped without DeleteLocalRef and so lives until the frame
      // returns. Forty of them exceed the 16 that JNI promises a native method.
      env->NewStringUTF("forgotten");
    }
    after = testjvm::liveLocalRefs(env);
  });
  ASSERT_GE(before, 0);
  EXPECT_EQ(after - before, kLeaked);
  EXPECT_NE(testjvm::outputSince(mark_).find("WARNING: JNI local refs"), std::string::npos)
      << "-Xcheck:jni output was not captured";
}

TEST_F(JniHostTest, AThreadNotYetAttachedIsAttachedForTheCallAndDetachedWhenItEnds) {
  constexpr int kCalls = 1'000;
  JniHost host(testjvm::vm());
  const int threadsBefore = testjvm::liveThreads();
  ASSERT_GT(threadsBefore, 0);
  // The starting values are chosen to fail: if the worker returns early, -1 and -2 differ and
  // pending is still true.
  bool detachedAtFirst = false;
  int threadsWhileAttached = -1;
  int localsAfterFirst = -1;
  int localsAfterAll = -2;
  bool pending = true;
  std::thread worker([&] {
    JNIEnv* env = nullptr;
    // GetEnv reports JNI_EDETACHED for a thread the VM does not know, which proves that the
    // attachment comes from the first bridge call and not from the test.
    detachedAtFirst =
        testjvm::vm()->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_EDETACHED;
    bridge::setHostChannel(&host);
    bridge::showAddBanner();
    // testjvm::env never attaches a thread, so a null here means the call above left the worker
    // detached.
    env = testjvm::env();
    if (env == nullptr) {
      return;
    }
    threadsWhileAttached = testjvm::liveThreads();
    // The baseline is taken after the first call because the thread has no environment to count
    // with before it.
    localsAfterFirst = testjvm::liveLocalRefs(env);
    for (int i = 0; i < kCalls; ++i) {
      for (const MethodCase& c : kMethods) {
        c.call();
      }
    }
    localsAfterAll = testjvm::liveLocalRefs(env);
    pending = env->ExceptionCheck();
    bridge::setHostChannel(nullptr);
  });
  // The plain variables written by the worker may be read only after the join, and by then the
  // thread's exit work, including its detach, is done.
  worker.join();
  EXPECT_TRUE(detachedAtFirst);
  EXPECT_EQ(threadsWhileAttached, threadsBefore + 1);
  // A thread with no Java frame keeps every local until it detaches: any leak stays.
  EXPECT_EQ(localsAfterAll, localsAfterFirst);
  EXPECT_FALSE(pending);
  // One call made the attachment and the loop added 1,000, which gives 1,001; openURL has the
  // loop's 1,000 alone.
  EXPECT_EQ(testjvm::callCount("showAddBanner"), kCalls + 1);
  EXPECT_EQ(testjvm::callCount("openURL"), kCalls);
  EXPECT_EQ(testjvm::liveThreads(), threadsBefore) << "the thread was not detached at its end";
}

}  // namespace
