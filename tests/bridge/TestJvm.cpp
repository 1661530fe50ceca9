/*
 * Starts one JVM for the whole test program and gives the tests ways to look inside it. The VM is
 * created on first use, with checked JNI on and its printing routed through a hook that keeps a
 * copy of the text. Call counts, arguments and the interstitial answer are read and set through
 * the Java class Calls, while local references and threads are counted through JVMTI. A C++ body
 * can also be run inside a native method entered from Java. A test environment destroys the VM
 * after the last test.
 */
#include "TestJvm.h"

#include <gtest/gtest.h>
#include <jvmti.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace testjvm {
namespace {

// Guards captured, since several VM threads may print at once. The text is only ever appended to,
// so a size taken earlier stays a valid mark.
std::mutex outputMutex;
std::string captured;

// The VM prints through this hook instead of writing to stdout itself, so the
// tests can read every checked-JNI warning back.
jint JNICALL capturePrint(FILE* stream, const char* format, va_list args) {
  // The first vsnprintf only measures, and it uses up its argument list; the copy keeps args
  // intact for the second one, which writes the text.
  va_list copy;
  va_copy(copy, args);
  const int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (length <= 0) {
    return length;
  }
  // One byte more for the terminator, which is not captured: "abc" has length 3, needs a buffer of
  // 4 and appends 3.
  std::vector<char> text(static_cast<std::size_t>(length) + 1);
  std::vsnprintf(text.data(), text.size(), format, args);
  {
    std::lock_guard<std::mutex> lock(outputMutex);
    captured.append(text.data(), static_cast<std::size_t>(length));
  }
  std::fputs(text.data(), stream == stdout ? stdout : stderr);
  return length;
}

// A native method registered with the VM cannot carry a capture, so the body to run is handed over
// here. It is set only while inNativeFrame is running.
std::function<void(JNIEnv*)>* nativeBody = nullptr;

void JNICALL runNativeBody(JNIEnv* env, jclass) {
  (*nativeBody)(env);
}

struct Vm {
  JavaVM* vm = nullptr;
  JNIEnv* env = nullptr;
  jvmtiEnv* jvmti = nullptr;
  jclass calls = nullptr;       // global
  jclass nativeLoop = nullptr;  // global

  Vm() {
    // The option below points into this string, so it has to stay alive until JNI_CreateJavaVM
    // returns.
    std::string classPath = std::string("-Djava.class.path=") + BW_TEST_CLASS_PATH;
    JavaVMOption options[] = {
        {const_cast<char*>(classPath.c_str()), nullptr},
        {const_cast<char*>("-Xcheck:jni"), nullptr},
        {const_cast<char*>("-XX:-UsePerfData"), nullptr},
        {const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&capturePrint)},
    };
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(std::size(options));
    args.options = options;
    // An option the VM does not know makes creation fail instead of being ignored.
    args.ignoreUnrecognized = JNI_FALSE;
    if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) {
      vm = nullptr;
      return;
    }
    // Losing JVMTI is not fatal: the VM stays usable, and the two counting functions return -1.
    if (vm->GetEnv(reinterpret_cast<void**>(&jvmti), JVMTI_VERSION_1_2) != JNI_OK) {
      jvmti = nullptr;
    } else {
      jvmtiCapabilities wanted{};
      // SetTag needs this capability, and the local reference count depends on tagging the current
      // thread.
      wanted.can_tag_objects = 1;
      if (jvmti->AddCapabilities(&wanted) != JVMTI_ERROR_NONE) {
        jvmti = nullptr;
      }
    }
    calls = globalClass("farm/brindlewick/test/Calls");
    nativeLoop = globalClass("farm/brindlewick/test/NativeLoop");
    if (nativeLoop != nullptr) {
      JNINativeMethod body{const_cast<char*>("body"), const_cast<char*>("()V"),
                           reinterpret_cast<void*>(&runNativeBody)};
      env->RegisterNatives(nativeLoop, &body, 1);
    }
  }

  // FindClass gives a local reference, which is swapped for a global one so that the class can be
  // used later and from other threads. A failed lookup is printed, cleared and returned as null.
  jclass globalClass(const char* path) {
    jclass local = env->FindClass(path);
    if (local == nullptr) {
      env->ExceptionDescribe();
      env->ExceptionClear();
      return nullptr;
    }
    auto global = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    return global;
  }
};

Vm& theVm() {
  // A function-local static is built once, on the first call, even if threads race to it.
  static Vm instance;
  return instance;
}

class DestroyVm : public ::testing::Environment {
 public:
  void TearDown() override {
    Vm& v = theVm();
    if (v.vm != nullptr) {
      // The global references are released while the VM still exists.
      v.env->DeleteGlobalRef(v.calls);
      v.env->DeleteGlobalRef(v.nativeLoop);
      v.vm->DestroyJavaVM();
      v.vm = nullptr;
    }
  }
};
// Registering happens during static initialisation, before main runs the tests. GoogleTest takes
// ownership of the object, so nothing here deletes it.
[[maybe_unused]] ::testing::Environment* const destroyVm =
    ::testing::AddGlobalTestEnvironment(new DestroyVm);

// Root scan state: JVMTI reports each JNI local of each thread as a root; the
// thread we count carries a fresh tag so its roots can be told apart.
struct LocalCount {
  jlong threadTag;
  int count;
};

jint JNICALL countLocal(jvmtiHeapReferenceKind kind, const jvmtiHeapReferenceInfo* info, jlong,
                        jlong, jlong, jlong*, jlong*, jint, void* user) {
  auto* state = static_cast<LocalCount*>(user);
  // info is a union, and its jni_local part is valid only for this kind, so the kind has to be
  // tested first.
  if (kind == JVMTI_HEAP_REFERENCE_JNI_LOCAL && info->jni_local.thread_tag == state->threadTag) {
    ++state->count;
  }
  return 0;  // roots only: never walk into the heap
}

jmethodID staticMethod(JNIEnv* e, const char* name, const char* signature) {
  return e->GetStaticMethodID(theVm().calls, name, signature);
}

// The helpers' own calls must not throw; checking also keeps -Xcheck:jni quiet.
void expectNoException(JNIEnv* e, const char* what) {
  if (e->ExceptionCheck() == JNI_TRUE) {
    e->ExceptionDescribe();
    e->ExceptionClear();
    ADD_FAILURE() << what << " threw";
  }
}

}  // namespace

JavaVM* vm() {
  return theVm().vm;
}

JNIEnv* env() {
  JNIEnv* e = nullptr;
  // GetEnv fails on a thread that is not attached, and the caller gets null instead of an
  // attachment.
  if (vm() == nullptr || vm()->GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_8) != JNI_OK) {
    return nullptr;
  }
  return e;
}

std::string output() {
  std::lock_guard<std::mutex> lock(outputMutex);
  return captured;
}

std::size_t outputSize() {
  std::lock_guard<std::mutex> lock(outputMutex);
  return captured.size();
}

std::string outputSince(std::size_t mark) {
  std::lock_guard<std::mutex> lock(outputMutex);
  // substr throws when the start lies beyond the end, so such a mark yields an empty string.
  return mark < captured.size() ? captured.substr(mark) : std::string();
}

int liveLocalRefs(JNIEnv* e) {
  // Each count takes a new tag, 1000, then 1001 and so on, so a tag left on another thread by an
  // earlier count cannot match.
  static std::atomic<jlong> nextTag{1000};
  jvmtiEnv* jvmti = theVm().jvmti;
  if (jvmti == nullptr) {
    return -1;
  }
  LocalCount state{nextTag++, 0};
  jthread self = nullptr;
  if (jvmti->GetCurrentThread(&self) != JVMTI_ERROR_NONE) {
    return -1;
  }
  const jvmtiError tagged = jvmti->SetTag(self, state.threadTag);
  e->DeleteLocalRef(self);  // before the scan, so it is not counted
  if (tagged != JVMTI_ERROR_NONE) {
    return -1;
  }
  jvmtiHeapCallbacks callbacks{};
  callbacks.heap_reference_callback = &countLocal;
  // With no starting object given, the walk begins at the heap roots, and local references are
  // among them.
  if (jvmti->FollowReferences(0, nullptr, nullptr, &callbacks, &state) != JVMTI_ERROR_NONE) {
    return -1;
  }
  return state.count;
}

int liveThreads() {
  jvmtiEnv* jvmti = theVm().jvmti;
  jint count = 0;
  jthread* threads = nullptr;
  if (jvmti == nullptr || jvmti->GetAllThreads(&count, &threads) != JVMTI_ERROR_NONE) {
    return -1;
  }
  JNIEnv* e = env();
  for (jint i = 0; i < count; ++i) {
    // Each array entry is a local reference of its own; freeing the array alone would leave them
    // behind and disturb later counts.
    e->DeleteLocalRef(threads[i]);
  }
  jvmti->Deallocate(reinterpret_cast<unsigned char*>(threads));
  return count;
}

void inNativeFrame(const std::function<void(JNIEnv*)>& body) {
  Vm& v = theVm();
  // nativeBody points to a non-const function, so the body is copied. The copy lives on this stack
  // frame, which outlasts the Java call.
  std::function<void(JNIEnv*)> copy = body;
  nativeBody = &copy;
  jmethodID enter = v.env->GetStaticMethodID(v.nativeLoop, "enter", "()V");
  v.env->CallStaticVoidMethod(v.nativeLoop, enter);
  if (v.env->ExceptionCheck() == JNI_TRUE) {
    v.env->ExceptionDescribe();
    v.env->ExceptionClear();
    ADD_FAILURE() << "the native frame ended with a Java exception";
  }
  nativeBody = nullptr;
}

int callCount(const std::string& method) {
  JNIEnv* e = env();
  jstring name = e->NewStringUTF(method.c_str());
  const jint n = e->CallStaticIntMethod(theVm().calls,
                                        staticMethod(e, "count", "(Ljava/lang/String;)I"), name);
  expectNoException(e, "Calls.count");
  e->DeleteLocalRef(name);
  return n;
}

std::u16string lastArg(const std::string& method, bool* had) {
  JNIEnv* e = env();
  jstring name = e->NewStringUTF(method.c_str());
  auto arg = static_cast<jstring>(e->CallStaticObjectMethod(
      theVm().calls, staticMethod(e, "lastArg", "(Ljava/lang/String;)Ljava/lang/String;"), name));
  expectNoException(e, "Calls.lastArg");
  e->DeleteLocalRef(name);
  // had tells a null argument from an empty string, as both return empty text.
  if (had != nullptr) {
    *had = arg != nullptr;
  }
  if (arg == nullptr) {
    return {};
  }
  // The length is in UTF-16 units, so a character beyond the BMP counts as two. GetStringRegion
  // copies into our buffer, which leaves nothing to release.
  const jsize length = e->GetStringLength(arg);
  std::u16string text(static_cast<std::size_t>(length), u'\0');
  e->GetStringRegion(arg, 0, length, reinterpret_cast<jchar*>(text.data()));
  expectNoException(e, "GetStringRegion");
  e->DeleteLocalRef(arg);
  return text;
}

void setInterstitialClosed(bool closed) {
  JNIEnv* e = env();
  jfieldID field = e->GetStaticFieldID(theVm().calls, "interstitialClosed", "Z");
  e->SetStaticBooleanField(theVm().calls, field, closed ? JNI_TRUE : JNI_FALSE);
}

void resetCalls() {
  JNIEnv* e = env();
  e->CallStaticVoidMethod(theVm().calls, staticMethod(e, "reset", "()V"));
  expectNoException(e, "Calls.reset");
}

}  // namespace testjvm
