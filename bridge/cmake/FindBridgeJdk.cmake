# Finds a JDK for the JNI channel and its tests: jni.h (JNI::JNI), libjvm
# (JNI::JVM) and javac. Without JAVA_HOME, the JDK is the one javac belongs to,
# so headers, VM and compiler always agree.
find_package(Java QUIET COMPONENTS Development)
if(NOT DEFINED JAVA_HOME AND NOT DEFINED ENV{JAVA_HOME} AND Java_JAVAC_EXECUTABLE)
  file(REAL_PATH "${Java_JAVAC_EXECUTABLE}" bw_javac_real)
  cmake_path(GET bw_javac_real PARENT_PATH bw_java_bin)
  cmake_path(GET bw_java_bin PARENT_PATH JAVA_HOME)
endif()
find_package(JNI QUIET COMPONENTS JVM)
if(JNI_FOUND AND TARGET JNI::JNI AND TARGET JNI::JVM)
  set(BridgeJdk_FOUND TRUE)
else()
  set(BridgeJdk_FOUND FALSE)
endif()
