#include "bridge/JniHost.h"

#include <string>
#include <string_view>
#include <utility>

#include "bridge/Utf16.h"

namespace bridge {
namespace {

// A thread we attached is detached when it ends: an attached thread that
// exits leaves a dead Java thread behind, and the VM waits for it on shutdown.
struct AttachedThread {
  JavaVM* vm = nullptr;
  ~AttachedThread() {
    if (vm != nullptr) {
      vm->DetachCurrentThread();
    }
  }
};
thread_local AttachedThread attachedThread;

jint attach(JavaVM* vm, JNIEnv** env) {
#ifdef __ANDROID__
  return vm->AttachCurrentThread(env, nullptr);
#else
  return vm->AttachCurrentThread(reinterpret_cast<void**>(env), nullptr);
#endif
}

// True (and cleared) when an exception is pending.
bool clearException(JNIEnv* env) {
  if (env->ExceptionCheck() == JNI_FALSE) {
    return false;
  }
  env->ExceptionClear();
  return true;
}

bool takesString(const HostMethod& method) {
  return std::string_view(method.signature).starts_with("(Ljava/lang/String;)");
}

}  // namespace

JniHost::JniHost(JavaVM* vm, JniClassPaths classPaths)
    : vm_(vm), classPaths_(std::move(classPaths)) {}

JNIEnv* JniHost::threadEnv() {
  if (vm_ == nullptr) {
    return nullptr;
  }
  JNIEnv* env = nullptr;
  const jint got = vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
  if (got == JNI_OK) {
    return env;
  }
  if (got != JNI_EDETACHED || attach(vm_, &env) != JNI_OK) {
    return nullptr;
  }
  attachedThread.vm = vm_;
  return env;
}

const std::string& JniHost::classPath(HostClass owner) const {
  return owner == HostClass::EngineActivity ? classPaths_.engineActivity : classPaths_.hostActivity;
}

JniHost::Found JniHost::lookUp(const HostMethod& method) {
  JNIEnv* env = threadEnv();
  if (env == nullptr) {
    return {nullptr, nullptr, nullptr};
  }
  // The game has no other JNI code that could still handle an exception left
  // pending, and no JNI call may be made over one.
  clearException(env);
  jclass owner = env->FindClass(classPath(method.owner).c_str());
  if (owner == nullptr) {
    clearException(env);
    return {env, nullptr, nullptr};
  }
  jmethodID id = env->GetStaticMethodID(owner, method.name, method.signature);
  if (id == nullptr) {
    clearException(env);
    env->DeleteLocalRef(owner);
    return {env, nullptr, nullptr};
  }
  return {env, owner, id};
}

bool JniHost::callVoid(const HostMethod& method, const char* stringArg) {
  const Found found = lookUp(method);
  if (found.owner == nullptr) {
    return false;
  }
  JNIEnv* env = found.env;
  bool called = false;
  if (takesString(method)) {
    const std::u16string text = utf16FromUtf8(stringArg != nullptr ? stringArg : "");
    jstring arg = env->NewString(reinterpret_cast<const jchar*>(text.data()),
                                 static_cast<jsize>(text.size()));
    if (arg == nullptr) {
      clearException(env);  // out of memory: the call is not made
    } else {
      env->CallStaticVoidMethod(found.owner, found.method, arg);
      called = !clearException(env);
      env->DeleteLocalRef(arg);
    }
  } else {
    env->CallStaticVoidMethod(found.owner, found.method);
    called = !clearException(env);
  }
  env->DeleteLocalRef(found.owner);
  return called;
}

bool JniHost::callBoolean(const HostMethod& method, bool& result) {
  result = false;
  const Found found = lookUp(method);
  if (found.owner == nullptr) {
    return false;
  }
  JNIEnv* env = found.env;
  const jboolean answer = env->CallStaticBooleanMethod(found.owner, found.method);
  const bool called = !clearException(env);
  env->DeleteLocalRef(found.owner);
  result = called && answer != JNI_FALSE;
  return called;
}

}  // namespace bridge
