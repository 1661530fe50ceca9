#pragma once
// Building the bird house: the stick goes up, the support goes under it, glue
// is spread on the table and four pieces are laid on it, the table is lifted
// into place and the six hut parts are fitted one after another. Then two
// birds move in.
#include <memory>

#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "scenes/frame/CarriedOnTop.h"
#include "scenes/frame/ChoreLayer.h"

class BirdHouse : public scenes::ChoreLayer {
 public:
  using scenes::ChoreLayer::ChoreLayer;
  static constexpr const char* kClassName = "BirdHouse";
  static std::unique_ptr<eng::Scene> createScene(const eng::SceneContext& context);

  bool init() override;
  bool onTouchBegan(const eng::Touch& touch) override;
  void onTouchMoved(const eng::Touch& touch) override;
  void onTouchEnded(const eng::Touch& touch) override;

  // The pulse of the part that is next: 1.2 in 0.5 s, back to 1.0 in 0.3 s.
  bool spriteZooming(eng::Sprite* sprite);

 private:
  enum class DropOn;
  struct DragStep;
  static const DragStep kDragSteps[14];
  struct GlueStroke;
  static const GlueStroke kGlueStrokes[4];

  // How each part comes to rest once it covers its drop point.
  void standStick(const DragStep& step);
  void fixSupport(const DragStep& step);
  void spreadGlue(const DragStep& step);
  void glide(const DragStep& step);
  // The next part's pulse, the next hint, the birds at the end, the sparkle.
  void stepDone(const DragStep& step);

  // The hand runs from `from` to `to` and back, for ever.
  void hint(eng::Vec2 from, eng::Vec2 to);
  // A part that has no hint of its own: the hand glides from it to where it goes.
  void hintNext(const DragStep& next);
  void hideHand();
  // The table's children are touched, dragged and dropped in its own space.
  bool touches(const eng::Sprite* part, eng::Vec2 location) const;
  eng::Vec2 inSpaceOf(const eng::Sprite* part, eng::Vec2 location) const;
  eng::Vec2 dropPoint(DropOn dropOn) const;

  eng::Sprite* sky = nullptr;
  eng::Sprite* background = nullptr;
  eng::Sprite* stick = nullptr;
  eng::Sprite* support = nullptr;
  eng::Sprite* table = nullptr;
  eng::Sprite* glueDrop1 = nullptr;
  eng::Sprite* glueDrop2 = nullptr;
  eng::Sprite* glueDrop4 = nullptr;
  eng::Sprite* glueDrop3 = nullptr;
  eng::Sprite* hutPart5 = nullptr;
  eng::Sprite* hutPart6 = nullptr;
  eng::Sprite* bird2 = nullptr;
  eng::Sprite* bird1 = nullptr;
  eng::Sprite* hutPart1 = nullptr;
  eng::Sprite* hutPart2 = nullptr;
  eng::Sprite* hutPart3 = nullptr;
  eng::Sprite* hutPart4 = nullptr;
  eng::Sprite* glue = nullptr;
  eng::Sprite* piece21 = nullptr;
  eng::Sprite* piece12 = nullptr;
  eng::Sprite* piece31 = nullptr;
  eng::Sprite* piece41 = nullptr;
  eng::Sprite* assemblyMarker = nullptr;

  bool stickSelected = false, supportSelected = false;
  bool stickMoved = false;
  bool supportPlaced = false;
  // 22 once the support is in: it matches no pick-up any more.
  int supportMark = 0;
  bool piece21Selected = false, piece12Selected = false, piece31Selected = false,
       piece41Selected = false;
  bool tableSelected = false;
  bool piece21Placed = false, piece12Placed = false, piece31Placed = false, piece41Placed = false;
  bool tablePlaced = false;
  bool hutPart1Selected = false, hutPart2Selected = false, hutPart3Selected = false,
       hutPart4Selected = false;
  bool hutPart1Placed = false, hutPart2Placed = false, hutPart3Placed = false,
       hutPart4Placed = false;
  bool hutPart5Selected = false, hutPart6Selected = false;
  bool hutPart5Placed = false, hutPart6Placed = false;
  bool glueSelected = false;
  bool glueApplied = false;

  scenes::CarriedOnTop carried;
};
