#include "scenes/frame/Pulse.h"

#include "engine/actions/Actions.h"

namespace scenes {

eng::ActionPtr pulseForever(Pulse pulse) {
  return eng::repeatForever(
      eng::seq(eng::scaleTo(pulse.growTime, pulse.peak), eng::scaleTo(pulse.shrinkTime, 1.0f)));
}

}  // namespace scenes
