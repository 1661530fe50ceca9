#pragma once
// One real JVM for the whole test process (a process can make only one), run
// with -Xcheck:jni, with everything it prints captured, and with JVMTI to count
// the live JNI local references of a thread.
#include <jni.h>

#include <cstddef>
#include <functional>
#include <string>

namespace testjvm {

JavaVM* vm();
// The calling thread's environment (the main thread is attached from the start).
JNIEnv* env();

// Everything the VM has printed so far (checked-JNI warnings among it).
std::string output();
std::size_t outputSize();
std::string outputSince(std::size_t mark);

// Live JNI local references held by the calling thread, in all its frames,
// as the VM's own root scan (JVMTI FollowReferences) reports them.
int liveLocalRefs(JNIEnv* env);
// Live Java threads, attached native ones included.
int liveThreads();

// Runs body inside one native method called from Java (Java -> native), the
// way the engine's thread calls into the game on Android.
void inNativeFrame(const std::function<void(JNIEnv*)>& body);

// What the stand-in host classes recorded (farm.brindlewick.test.Calls).
int callCount(const std::string& method);
// The last argument of a method, as UTF-16; *had tells whether there was one.
std::u16string lastArg(const std::string& method, bool* had = nullptr);
void setInterstitialClosed(bool closed);
void resetCalls();

}  // namespace testjvm
