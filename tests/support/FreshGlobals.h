#pragma once
// Every global the game keeps put back to where a run starts, in one call:
// the engine's (engine/Globals.h), the scenes' reduced motion off, and no
// host channel. A fixture calls it first in SetUp and TearDown, so no test
// leaks into the next, even one that stopped at a failed ASSERT.
#include "bridge/HostChannel.h"
#include "engine/Globals.h"
#include "scenes/frame/Pulse.h"

namespace testsupport {

inline void freshGlobals() {
  eng::resetGlobals();
  scenes::setReducedMotion(false);
  bridge::setHostChannel(nullptr);
}

}  // namespace testsupport
