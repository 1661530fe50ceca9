/*
 * Turns each press into the touches of the step the running scene shows at that moment, using a
 * guided finger.
 */
#include "app/OneButtonPlayer.h"

#include "engine/scene/SceneManager.h"
#include "scenes/frame/Guidance.h"

namespace app {
namespace {

scenes::Guidance shownNow() {
  return scenes::guidance(eng::SceneManager::instance().getRunningScene());
}

}  // namespace

OneButtonPlayer::OneButtonPlayer()
    : finger_(
          [this](eng::TouchPhase phase, eng::Vec2 at) {
            // Until sendTo has given a target, touches are dropped.
            if (send_) send_(phase, at);
          },
          shownNow) {}

bool OneButtonPlayer::press() {
  return finger_.play(shownNow());
}

}  // namespace app
