#include "scenes/BirdHouse.h"

#include <iterator>
#include <vector>

#include "engine/actions/Actions.h"
#include "scenes/frame/Pulse.h"
#include "scenes/frame/SceneFactory.h"

namespace {
constexpr eng::Vec2 kAssemblyPoint{534, 217};
constexpr eng::Vec2 kFirstHintFrom{636, 350};
constexpr eng::Vec2 kFirstHintTo{559, 245};
constexpr float kStickStandsAt = -80.0f;
constexpr double kGlideTime = 0.5;
// Carried, a part is drawn over the house, the hand and the sparkle.
constexpr int kCarriedZ = 30;
// The bottle starts its stroke beside the table, whichever way it came.
constexpr eng::Vec2 kGlueStrokeStart{564, 136};
}  // namespace

// What a held part must cover before it lets go of the finger.
enum class BirdHouse::DropOn {
  AssemblyPoint,  // the marker where the house is put together
  TablePosition,  // where the table stands, in the scene
  TableCentre,    // the table's own anchor, in the table's space
};

// One row per drag, in the order of the chore. Children of the table land in
// its space. Once a part is in, the next row's part pulses (unless that one is
// done already), the hand may show the next drag, and most steps sparkle.
struct BirdHouse::DragStep {
  eng::Sprite* BirdHouse::*part;
  bool BirdHouse::*selected;
  bool BirdHouse::*closedBy;  // once set, the part can no longer be picked up
  bool hidesHand;
  DropOn dropOn;
  void (BirdHouse::*land)(const DragStep&);
  eng::Vec2 landsAt;
  bool nextPulses;
  bool hints;
  eng::Vec2 hintFrom, hintTo;
  bool celebrates;
};

using B = BirdHouse;
// clang-format off
const BirdHouse::DragStep BirdHouse::kDragSteps[14] = {
    // part        selected               closed by            hides  drop on                 landing          lands at      next   hints  from        to          sparkle
    {&B::stick,    &B::stickSelected,    &B::stickMoved,      true,  DropOn::AssemblyPoint, &B::standStick,  {537, 209},   true,  false, {},         {},         false},
    {&B::support,  &B::supportSelected,  &B::supportPlaced,   false, DropOn::AssemblyPoint, &B::fixSupport,  {583, 268},   true,  true,  {892, 185}, {362, 118}, true},
    {&B::glue,     &B::glueSelected,     &B::glueApplied,     true,  DropOn::TablePosition, &B::spreadGlue,  {},           true,  false, {},         {},         false},
    {&B::piece21,  &B::piece21Selected,  &B::piece21Placed,   false, DropOn::TableCentre,   &B::glide,       {241, 55},    true,  false, {},         {},         true},
    {&B::piece12,  &B::piece12Selected,  &B::piece12Placed,   false, DropOn::TableCentre,   &B::glide,       {82, 86},     true,  false, {},         {},         true},
    {&B::piece31,  &B::piece31Selected,  &B::piece31Placed,   false, DropOn::TableCentre,   &B::glide,       {96, 16},     true,  false, {},         {},         true},
    {&B::piece41,  &B::piece41Selected,  &B::piece41Placed,   false, DropOn::TableCentre,   &B::glide,       {251, 21},    false, true,  {425, 122}, {558, 287}, true},
    {&B::table,    &B::tableSelected,    &B::tablePlaced,     true,  DropOn::AssemblyPoint, &B::glide,       {551, 324},   true,  true,  {212, 326}, {507, 283}, true},
    {&B::hutPart1, &B::hutPart1Selected, &B::hutPart1Placed,  true,  DropOn::AssemblyPoint, &B::glide,       {693, 371},   true,  false, {},         {},         true},
    {&B::hutPart2, &B::hutPart2Selected, &B::hutPart2Placed,  false, DropOn::AssemblyPoint, &B::glide,       {566, 362},   true,  false, {},         {},         true},
    {&B::hutPart3, &B::hutPart3Selected, &B::hutPart3Placed,  false, DropOn::AssemblyPoint, &B::glide,       {405, 373},   true,  false, {},         {},         true},
    {&B::hutPart4, &B::hutPart4Selected, &B::hutPart4Placed,  false, DropOn::AssemblyPoint, &B::glide,       {552, 470},   true,  true,  {842, 105}, {600, 246}, true},
    {&B::hutPart5, &B::hutPart5Selected, &B::hutPart5Placed,  true,  DropOn::AssemblyPoint, &B::glide,       {452, 329},   true,  false, {},         {},         true},
    {&B::hutPart6, &B::hutPart6Selected, &B::hutPart6Placed,  false, DropOn::AssemblyPoint, &B::glide,       {547, 312},   false, false, {},         {},         true},
};
// clang-format on

// The glue bottle's stroke over the table: where it goes, and the drop it
// leaves there, fading in while the bottle moves on.
struct BirdHouse::GlueStroke {
  eng::Vec2 to;
  eng::Sprite* BirdHouse::*drop;
};
const BirdHouse::GlueStroke BirdHouse::kGlueStrokes[4] = {
    {{339, 177}, &B::glueDrop1},
    {{236, 122}, &B::glueDrop2},
    {{385, 90}, &B::glueDrop4},
    {{556, 129}, &B::glueDrop3},
};

std::unique_ptr<eng::Scene> BirdHouse::createScene(const eng::SceneContext& context) {
  return scenes::createScene<BirdHouse>(context);
}

bool BirdHouse::init() {
  if (!preamble()) return false;
  createFlowerShine();

  const eng::Vec2 centre{visibleSize.width / 2, visibleSize.height / 2};
  sky = place(eng::Sprite::create("birdhouse/sky.png"), "sky", {480, 438.80457f}, 0);
  background = place(eng::Sprite::create("birdhouse/bg.png"), "background", centre, 0);
  stick = place(eng::Sprite::create("birdhouse/mainStick.png"), "stick", {574, 280}, 0);
  spriteZooming(stick);
  support = place(eng::Sprite::create("birdhouse/mainSupport.png"), "support", {613, 248}, 0);
  hand = place(eng::Sprite::create("birdhouse/hand1.png"), "hand", kFirstHintFrom, 0);
  handArt = scenes::kWorkshopHand;
  hint(kFirstHintFrom, kFirstHintTo);

  table = place(eng::Sprite::create("birdhouse/table.png"), "table", {344, 68}, 0);
  glueDrop1 = place(eng::Sprite::create("birdhouse/gum1.png"), "glueDrop1", {248, 73}, 0, table);
  glueDrop2 = place(eng::Sprite::create("birdhouse/gum2.png"), "glueDrop2", {82, 68}, 0, table);
  glueDrop4 = place(eng::Sprite::create("birdhouse/gum4.png"), "glueDrop4", {87, 23}, 0, table);
  glueDrop3 = place(eng::Sprite::create("birdhouse/gum3.png"), "glueDrop3", {256, 22}, 0, table);
  for (eng::Sprite* drop : {glueDrop1, glueDrop2, glueDrop4, glueDrop3})
    drop->runAction(eng::fadeOut(0));

  hutPart5 = place(eng::Sprite::create("birdhouse/hut/5.png"), "hutPart5", {793, 46}, 0);
  hutPart6 = place(eng::Sprite::create("birdhouse/hut/6.png"), "hutPart6", {878, 46}, 0);
  bird2 = place(eng::Sprite::create("birdhouse/bird2.png"), "bird2", {605, 339}, 0);
  bird2->setVisible(false);
  bird1 = place(eng::Sprite::create("birdhouse/bird1.png"), "bird1", {654, 388}, 0);
  bird1->setVisible(false);
  hutPart1 = place(eng::Sprite::create("birdhouse/hut/1.png"), "hutPart1", {200, 238}, 0);
  hutPart2 = place(eng::Sprite::create("birdhouse/hut/2.png"), "hutPart2", {102, 227}, 0);
  hutPart3 = place(eng::Sprite::create("birdhouse/hut/3.png"), "hutPart3", {49, 209}, 0);
  hutPart4 = place(eng::Sprite::create("birdhouse/hut/4.png"), "hutPart4", {815, 186}, 0);
  glue = place(eng::Sprite::create("birdhouse/gum.png"), "glue", {885, 172}, 0);
  glue->setVisible(false);

  piece21 = place(eng::Sprite::create("birdhouse/2-1.png"), "piece21", {172, 181}, 0, table);
  piece12 = place(eng::Sprite::create("birdhouse/1-2.png"), "piece12", {-9, 154}, 0, table);
  piece31 = place(eng::Sprite::create("birdhouse/3-1.png"), "piece31", {-21, 150}, 0, table);
  piece41 = place(eng::Sprite::create("birdhouse/4-1.png"), "piece41", {93, 116}, 0, table);

  createNextButton();
  assemblyMarker =
      place(eng::Sprite::createEmpty({0, 0, 100, 100}), "assemblyMarker", kAssemblyPoint, 0);
  assemblyMarker->setVisible(false);
  return true;
}

bool BirdHouse::spriteZooming(eng::Sprite* sprite) {
  sprite->runAction(scenes::pulseForever({1.2f, 0.5, 0.3}));
  return true;
}

bool BirdHouse::onTouchBegan(const eng::Touch& touch) {
  const eng::Vec2 at = touch.location;
  if (touches(stick, at) && !stickMoved) stickSelected = true;
  if (touches(support, at) && stickMoved && supportMark == 0) supportSelected = true;
  if (touches(glue, at) && supportPlaced && !glueApplied) glueSelected = true;
  if (touches(piece21, at) && glueApplied && !piece21Placed) piece21Selected = true;
  if (touches(piece12, at) && piece21Placed && !piece12Placed) piece12Selected = true;
  if (touches(piece31, at) && piece12Placed && !piece31Placed) piece31Selected = true;
  if (touches(piece41, at) && piece31Placed && !piece41Placed) piece41Selected = true;
  if (touches(table, at) && piece41Placed && !tablePlaced) tableSelected = true;
  if (touches(hutPart1, at) && tablePlaced && !hutPart1Placed) hutPart1Selected = true;
  if (touches(hutPart2, at) && hutPart1Placed && !hutPart2Placed) hutPart2Selected = true;
  if (touches(hutPart3, at) && hutPart2Placed && !hutPart3Placed) hutPart3Selected = true;
  if (touches(hutPart4, at) && hutPart3Placed && !hutPart4Placed) hutPart4Selected = true;
  if (touches(hutPart5, at) && hutPart4Placed && !hutPart5Placed) hutPart5Selected = true;
  if (touches(hutPart6, at) && hutPart5Placed && !hutPart6Placed) hutPart6Selected = true;
  // Once it shows, and without a click.
  if (nextButtonHit(at)) goToNext();
  return true;
}

// A held part sits with its anchor under the finger and lands while the
// finger is still down, as soon as its box covers its drop point.
void BirdHouse::onTouchMoved(const eng::Touch& touch) {
  const eng::Vec2 at = touch.location;
  for (const DragStep& step : kDragSteps) {
    if (!(this->*step.selected)) continue;
    eng::Sprite* part = this->*step.part;
    part->setPosition(inSpaceOf(part, at));
    // Over everything it passes: a piece on the table takes the table along.
    eng::Node* lifted = part->getParent() == table ? static_cast<eng::Node*>(table) : part;
    carried.lift(lifted, kCarriedZ);
    if (step.hidesHand) hideHand();
    if (!part->getBoundingBox().containsPoint(dropPoint(step.dropOn))) continue;
    // Only a stick that reached its place is done with: a wobble is not a drag.
    if (part == stick) stickMoved = true;
    this->*step.selected = false;
    carried.putBack(lifted);
    (this->*step.land)(step);
  }
}

void BirdHouse::onTouchEnded(const eng::Touch&) {
  for (const DragStep& step : kDragSteps) {
    // Let go short, the part stays where it is, drawn over what it lies on and
    // within a finger's reach: unless the hand still starts on it, the hand
    // shows its drag again from there.
    if (!(this->*step.selected)) continue;
    carried.letGoShort(this->*step.part, {0, 0, visibleSize.width, visibleSize.height});
    const scenes::Guidance shown = guideMarks.shown();
    if (!(shown.shown() && touches(this->*step.part, shown.from))) hintNext(step);
    this->*step.selected = false;
  }
}

void BirdHouse::standStick(const DragStep& step) {
  stick->runAction(eng::seq(eng::moveTo(kGlideTime, step.landsAt),
                            eng::rotateTo(kGlideTime, kStickStandsAt), eng::callFunc([this, &step] {
                              stick->stopAllActions();
                              stepDone(step);
                            })));
}

void BirdHouse::fixSupport(const DragStep& step) {
  support->stopAllActions();
  support->setPosition(step.landsAt);
  supportMark = 22;
  supportPlaced = true;
  glue->setVisible(true);
  table->setVisible(true);
  hand->setLocalZOrder(20);
  stepDone(step);
}

void BirdHouse::spreadGlue(const DragStep& step) {
  glueApplied = true;
  std::vector<eng::ActionPtr> strokes;
  strokes.push_back(eng::moveTo(0, kGlueStrokeStart));
  for (const GlueStroke& stroke : kGlueStrokes) {
    strokes.push_back(eng::moveTo(kGlideTime, stroke.to));
    strokes.push_back(
        eng::callFunc([this, &stroke] { (this->*stroke.drop)->runAction(eng::fadeIn(0.3)); }));
  }
  strokes.push_back(eng::callFunc([this] { glue->setVisible(false); }));
  strokes.push_back(eng::callFunc([this, &step] { stepDone(step); }));
  glue->runAction(eng::sequence(std::move(strokes)));
}

void BirdHouse::glide(const DragStep& step) {
  eng::Sprite* part = this->*step.part;
  part->runAction(
      eng::seq(eng::moveTo(kGlideTime, step.landsAt), eng::callFunc([this, part, &step] {
                 part->stopAllActions();
                 part->setScale(1.0f);
                 this->*step.closedBy = true;
                 // Picked up again while gliding, it lets go now that it is in.
                 this->*step.selected = false;
                 stepDone(step);
               })));
}

void BirdHouse::stepDone(const DragStep& step) {
  if (step.nextPulses) {
    // A quick child may have done the next part before this one settled.
    const DragStep& next = *(&step + 1);
    if (!(this->*next.closedBy)) spriteZooming(this->*next.part);
  }
  if (step.hints) {
    hint(step.hintFrom, step.hintTo);
  } else if (&step != &kDragSteps[std::size(kDragSteps) - 1]) {
    hintNext(*(&step + 1));
  }
  if (&step == &kDragSteps[std::size(kDragSteps) - 1]) {
    bird2->setVisible(true);
    bird1->setVisible(true);
    // The house is done: the hand no longer shows the door's drag.
    hideHand();
    showNextButton();
  }
  if (step.celebrates) celebrate();
}

void BirdHouse::hint(eng::Vec2 from, eng::Vec2 to) {
  glideHand(from, to, 0.6, 0.3);
}

void BirdHouse::hintNext(const DragStep& next) {
  // The hand's fingertip is 18 left of and 50 below its centre.
  constexpr eng::Vec2 kTipToHand{18, 50};
  const eng::Sprite* part = this->*next.part;
  const eng::Vec2 on = part->getWorldBoundingBox().center();
  const eng::Vec2 drop = next.dropOn == DropOn::TableCentre
                             ? table->getPosition()
                             : convertToWorldSpace(dropPoint(next.dropOn));
  hint(on + kTipToHand, drop + kTipToHand);
}

void BirdHouse::hideHand() {
  hand->stopAllActions();
  hand->setVisible(false);
}

bool BirdHouse::touches(const eng::Sprite* part, eng::Vec2 location) const {
  return part->getBoundingBox().containsPoint(inSpaceOf(part, location));
}

eng::Vec2 BirdHouse::inSpaceOf(const eng::Sprite* part, eng::Vec2 location) const {
  return part->getParent() == table ? table->convertToNodeSpace(location) : location;
}

eng::Vec2 BirdHouse::dropPoint(DropOn dropOn) const {
  switch (dropOn) {
    case DropOn::AssemblyPoint:
      return assemblyMarker->getPosition();
    case DropOn::TablePosition:
      return table->getPosition();
    case DropOn::TableCentre:
      return table->convertToNodeSpace(convertToWorldSpace(table->getPosition()));
  }
  return {};
}
