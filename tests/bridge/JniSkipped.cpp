// Built instead of the JNI tests when configuring found no JDK.
#include <gtest/gtest.h>

TEST(JniHostTest, NeedsAJdk) {
  GTEST_SKIP() << "no JDK was found at configure time (jni.h, libjvm and javac are needed: "
                  "install openjdk-17-jdk-headless and configure again)";
}
