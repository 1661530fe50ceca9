#pragma once
// The three patterns the chore scenes share: the celebration burst, the
// pulsing next button and the pointing hand. Each scene calls them with its
// own values; its own steps stay in the scene.
#include <memory>

#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Sprite.h"
#include "scenes/frame/SceneLayer.h"

namespace scenes {

inline constexpr eng::Vec2 kNextButtonPosition{881, 550};

class ChoreLayer : public SceneLayer {
 protected:
  // "flowerShine.plist" at the screen centre, z 20, stopped so it shows nothing.
  void createFlowerShine();
  // A fresh burst from its start, and the sparkle.
  void celebrate();

  // "vagseen last/h3.png", hidden.
  void createNextButton(eng::Vec2 position = kNextButtonPosition, int z = 0);
  // Shows the button and starts its pulse (1.2 in 0.3 s, 1.0 in 0.3 s, for
  // ever). A button that already pulses gets no second copy: a handler that
  // asks again on every touch move must not pile up endless actions.
  void showNextButton();
  // Starts one more pulse whatever runs already (a scene that wants two).
  void startNextButtonPulse();
  bool nextButtonHit(eng::Vec2 location) const;

  // "wheet last seen/hand1.png" at z 6, pointing for ever: rotate to −31° in
  // 0.5 s, grow to 1.3 in 0.5 s, back to 1.0 in 0.5 s.
  void createHand(eng::Vec2 position, bool visible = true);
  // Turns the hand to `angle` over 0.5 s, places it and shows it; its
  // pointing keeps running.
  void moveHand(eng::Vec2 position, float angle = -31.0f);

  template <class Next>
  static void goTo() {
    eng::SceneManager::instance().replaceScene(Next::createScene());
  }

  eng::ParticleSystem* flowerShine = nullptr;
  eng::Sprite* nextButton = nullptr;
  eng::Sprite* hand = nullptr;

 private:
  bool nextButtonPulsing_ = false;
};

}  // namespace scenes
