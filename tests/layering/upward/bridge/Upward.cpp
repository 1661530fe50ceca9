// A bridge source that knows the app.
#include "app/GameApplication.h"
#include "engine/core/Log.h"
