#pragma once
// The three patterns the chore scenes share: the celebration burst, the
// pulsing next button and the pointing hand. Each scene calls them with its
// own values; its own steps stay in the scene.
#include <memory>

#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "scenes/frame/Guidance.h"
#include "scenes/frame/SceneLayer.h"

namespace scenes {

inline constexpr eng::Vec2 kNextButtonPosition{881, 550};

class ChoreLayer : public SceneLayer {
 public:
  using SceneLayer::SceneLayer;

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
  // A touch on the button while it shows.
  bool nextButtonHit(eng::Vec2 location) const;

  // "wheet last seen/hand1.png" at z 6, pointing for ever: rotate to −31° in
  // 0.5 s, grow to 1.3 in 0.5 s, back to 1.0 in 0.5 s.
  void createHand(eng::Vec2 position, bool visible = true);
  // Turns the hand to `angle` over 0.5 s, places it and shows it; its
  // pointing keeps running.
  void moveHand(eng::Vec2 position, float angle = -31.0f);
  // moveHand() with the farm hand hanging straight, its fingertip on `tip`.
  void pointHandAt(eng::Vec2 tip);
  // Shows the hand sliding from `from` to `to` in `goTime` and back in
  // `backTime`, for ever, at its present turn: "drag this there". Its
  // pointing stops; moveHand() afterwards starts it again.
  void glideHand(eng::Vec2 from, eng::Vec2 to, double goTime = 0.6, double backTime = 0.3);
  // The same with another hand of the scene's own, drawn as `art`.
  void glideHint(eng::Sprite* hint, const HandArt& art, eng::Vec2 from, eng::Vec2 to, double goTime,
                 double backTime);

  // Each of these records the hint it shows, so guides() answers exactly: a
  // hand of this layer's own (`hint`, drawn as `art`) that rests at `at`
  // turned `angle`, or glides from `from` to `to`.
  void markHandRest(const eng::Sprite* hint, const HandArt& art, eng::Vec2 at, float angle);
  void markHandGlide(const eng::Sprite* hint, const HandArt& art, eng::Vec2 from, eng::Vec2 to,
                     float angle);

  eng::ParticleSystem* flowerShine = nullptr;
  eng::Sprite* nextButton = nullptr;
  eng::Sprite* hand = nullptr;
  // The picture `hand` is drawn with, for where its fingertip lands.
  HandArt handArt = kFarmHand;

 private:
  void startPointing();

  bool nextButtonPulsing_ = false;
  bool handGliding_ = false;
};

}  // namespace scenes
