#pragma once
// An engine header that reaches up into a scene and into SDL.
#include <SDL.h>

#include <vector>

#include "engine/core/Geometry.h"
#include "scenes/MainScene.h"
