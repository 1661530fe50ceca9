// A scene that talks to the JVM, the window and the scene manager itself.
#include <jni.h>

#include "bridge/Host.h"
#include "engine/scene/SceneManager.h"
#include "platform/sdl/GameWindow.h"
