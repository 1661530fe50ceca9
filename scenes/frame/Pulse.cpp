#include "scenes/frame/Pulse.h"

#include "engine/actions/Actions.h"

namespace scenes {
namespace {

// Reduced motion keeps two fifths of each swing, at a bit over half the speed,
// and a third of each burst.
constexpr float kReducedSwing = 0.4f;
constexpr double kReducedPace = 1.75;
constexpr double kReducedBurst = 0.35;

bool reduced = false;

}  // namespace

void setReducedMotion(bool on) {
  reduced = on;
}

bool reducedMotion() {
  return reduced;
}

Pulse asPlayed(Pulse pulse) {
  if (!reduced) return pulse;
  return {1 + (pulse.peak - 1) * kReducedSwing, pulse.growTime * kReducedPace,
          pulse.shrinkTime * kReducedPace};
}

double burstSeconds(double seconds) {
  return reduced && seconds > 0 ? seconds * kReducedBurst : seconds;
}

eng::ActionPtr pulseForever(Pulse pulse) {
  const Pulse played = asPlayed(pulse);
  return eng::repeatForever(
      eng::seq(eng::scaleTo(played.growTime, played.peak), eng::scaleTo(played.shrinkTime, 1.0f)));
}

eng::ActionPtr rockForever(Rock rock) {
  if (reduced) {
    rock.angle *= kReducedSwing;
    rock.swingTime *= kReducedPace;
  }
  return eng::repeatForever(eng::seq(eng::rotateTo(rock.swingTime, rock.angle),
                                     eng::rotateTo(rock.swingTime, -rock.angle)));
}

}  // namespace scenes
