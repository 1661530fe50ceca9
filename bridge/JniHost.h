#pragma once
// The channel to the real Android host over JNI. Every call looks the static
// method up afresh, calls it, and returns with no local reference left behind
// and no Java exception pending, so the engine's thread can go on at once.
#include <jni.h>

#include <string>

#include "bridge/HostChannel.h"

namespace bridge {

// Where the two activities live; tests point these at stand-in classes.
struct JniClassPaths {
  std::string hostActivity = kHostActivityClass;
  std::string engineActivity = kEngineActivityClass;
};

class JniHost : public HostChannel {
 public:
  explicit JniHost(JavaVM* vm, JniClassPaths classPaths = {});

  // False when the class or method is missing, or the method threw.
  bool callVoid(const HostMethod& method, const char* stringArg) override;
  bool callBoolean(const HostMethod& method, bool& result) override;

 private:
  struct Found {
    JNIEnv* env;
    jclass owner;
    jmethodID method;
  };
  // Null owner when the lookup failed; its exception is cleared.
  Found lookUp(const HostMethod& method);
  JNIEnv* threadEnv();
  const std::string& classPath(HostClass owner) const;

  JavaVM* vm_;
  JniClassPaths classPaths_;
};

}  // namespace bridge
