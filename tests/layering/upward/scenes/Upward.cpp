// A scene that talks to the JVM and the window itself.
#include <jni.h>

#include "bridge/Host.h"
#include "platform/sdl/GameWindow.h"
