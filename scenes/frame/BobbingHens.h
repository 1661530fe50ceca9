#pragma once
// The hen yard both hen chores stand in: sky, clouds and farmyard, the
// basket, the four nest eggs and the four hens bobbing above them. Each scene
// calls the pieces in its own order, since equal z-orders draw in the order
// they were added.
#include <vector>

#include "engine/scene/Sprite.h"
#include "scenes/frame/ChoreLayer.h"

namespace scenes {

class BobbingHensLayer : public ChoreLayer {
 public:
  using ChoreLayer::ChoreLayer;

  // Sinks 1 unit in 1 s, rests 1 s, rises to 4 units above (x, y) in 1 s,
  // for ever. Nothing is scaled, whatever the name says.
  void henScaling(eng::Sprite* hen, double x, double y);

 protected:
  // `sky`, `cloud1`…`cloud3` and `background`, at z 0.
  void createFarmyard();
  // `basket`, at z 1, over the hens.
  void createBasket();
  // `egg1`…`egg4`, the eggs the hens sit on, at z 0.
  void createNestEggs();
  // `hens[0]`…`hens[3]`, each bobbing above its nest egg.
  void createHens();

  eng::Sprite* sky = nullptr;
  eng::Sprite* cloud1 = nullptr;
  eng::Sprite* cloud2 = nullptr;
  eng::Sprite* cloud3 = nullptr;
  eng::Sprite* background = nullptr;
  eng::Sprite* basket = nullptr;
  eng::Sprite* egg1 = nullptr;
  eng::Sprite* egg2 = nullptr;
  eng::Sprite* egg3 = nullptr;
  eng::Sprite* egg4 = nullptr;
  // Room for 100, kept for the scene's lifetime.
  std::vector<eng::Sprite*> hens;
};

}  // namespace scenes
