/*
 * Returns the engine's process-wide state to its starting values through each owner's own setters.
 */
#include "engine/Globals.h"

#include "engine/assets/Assets.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/View.h"

namespace eng {

void resetGlobals() {
  SceneManager& manager = SceneManager::instance();
  manager.reset();
  manager.setView(nullptr);
  manager.setAudio(nullptr);
  manager.setAnimationInterval(1.0 / 60.0);
  Assets::setPreloader(nullptr);
  // A density or language that really changes also empties the texture cache; otherwise decoded
  // pictures stay.
  Assets::setDensity(1);
  Assets::setLanguage({});
  SpriteFrameCache::clear();
  setLogSink(nullptr);
  forgetLoggedOnce();
  seedRandom(1);
}

}  // namespace eng
