/*
 * Translates the running scene's guidance into the platform's own hint type, asking afresh on each
 * call.
 */
#include "app/ShownHint.h"

#include "engine/scene/SceneManager.h"
#include "scenes/frame/Guidance.h"

namespace app {

platform::HintMark shownHint() {
  const scenes::Guidance g = scenes::guidance(eng::SceneManager::instance().getRunningScene());
  using Kind = platform::HintMark::Kind;
  switch (g.kind) {
    case scenes::Guidance::Kind::Tap:
      // A tap has one place, so it fills both ends of the mark.
      return {Kind::Tap, g.from, g.from};
    case scenes::Guidance::Kind::Drag:
      return {Kind::Drag, g.from, g.to};
    case scenes::Guidance::Kind::None:
      break;
  }
  return {};
}

}  // namespace app
