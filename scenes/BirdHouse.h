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
  static constexpr const char* kClassName = "BirdHouse";
  static std::unique_ptr<eng::Scene> createScene();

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

  eng::Sprite* sky;
  eng::Sprite* background;
  eng::Sprite* stick;
  eng::Sprite* support;
  eng::Sprite* table;
  eng::Sprite* glueDrop1;
  eng::Sprite* glueDrop2;
  eng::Sprite* glueDrop4;
  eng::Sprite* glueDrop3;
  eng::Sprite* hutPart5;
  eng::Sprite* hutPart6;
  eng::Sprite* bird2;
  eng::Sprite* bird1;
  eng::Sprite* hutPart1;
  eng::Sprite* hutPart2;
  eng::Sprite* hutPart3;
  eng::Sprite* hutPart4;
  eng::Sprite* glue;
  eng::Sprite* piece21;
  eng::Sprite* piece12;
  eng::Sprite* piece31;
  eng::Sprite* piece41;
  eng::Sprite* assemblyMarker;

  bool stickSelected, supportSelected;
  bool stickMoved;
  bool supportPlaced;
  // 22 once the support is in: it matches no pick-up any more.
  int supportMark;
  bool piece21Selected, piece12Selected, piece31Selected, piece41Selected;
  bool tableSelected;
  bool piece21Placed, piece12Placed, piece31Placed, piece41Placed;
  bool tablePlaced;
  bool hutPart1Selected, hutPart2Selected, hutPart3Selected, hutPart4Selected;
  bool hutPart1Placed, hutPart2Placed, hutPart3Placed, hutPart4Placed;
  bool hutPart5Selected, hutPart6Selected;
  bool hutPart5Placed, hutPart6Placed;
  bool glueSelected;
  bool glueApplied;

  scenes::CarriedOnTop carried;
};
