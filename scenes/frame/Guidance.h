#pragma once
// What the running scene shows a child as its next step, read from the one
// place the frame shows it: the pointing hand (where its fingertip rests, or
// the path it glides along) or, where no hand shows, the node that pulses as
// the thing to touch. The hand and pulse helpers record each hint as they show
// it, so the answer is exact; the hint-following test player, the headless
// runner, the monkey test and the one-switch mode all ask the same question.
#include <vector>

#include "engine/core/Geometry.h"

namespace eng {
class Node;
class Scene;
}  // namespace eng

namespace scenes {

struct Guidance {
  enum class Kind { None, Tap, Drag };
  Kind kind = Kind::None;
  eng::Vec2 from;  // the tap's point, or where the drag starts (scene space)
  eng::Vec2 to;    // where the drag ends; the tap's point again for a tap

  bool shown() const { return kind != Kind::None; }
  bool operator==(const Guidance&) const = default;
};

// The running scene's next step: none when it shows no hint (an animation
// plays, or the scene has no layer of ours).
Guidance guidance(const eng::Scene* scene);

// A hand picture: where its fingertip is, from the picture's centre, before
// any turn. Hands are centre-anchored and rest at scale 1 between pulses.
struct HandArt {
  eng::Vec2 tip;
};
inline constexpr HandArt kFarmHand{{-39, -64}};      // "wheet last seen/hand1.png"
inline constexpr HandArt kWorkshopHand{{-18, -50}};  // "birdhouse/hand1.png"
inline constexpr HandArt kIncubatorHand{{0, -56}};   // "henseen2/hand.png"

// Where the fingertip of a hand at `position` turned `angle` degrees
// (clockwise) lands, in the hand's parent space.
eng::Vec2 fingertip(const HandArt& art, eng::Vec2 position, float angle);

// What one scene layer's helpers show, latest first. A hint counts only while
// its node and every ancestor are visible, so hiding a hand or a button puts
// its hint away without telling this record.
class GuideMarks {
 public:
  // The hand rests with its fingertip at `tip`, or glides its fingertip from
  // `from` to `to` (points in the hand's parent space).
  void handTaps(const eng::Node* hand, eng::Vec2 tip);
  void handDrags(const eng::Node* hand, eng::Vec2 from, eng::Vec2 to);
  // The node pulses as the thing to touch next, or no longer does.
  void pulses(const eng::Node* node);
  void stopsPulsing(const eng::Node* node);

  // A shown hand wins over a pulse; among pulses the latest started.
  Guidance shown() const;
  // Every node that pulses as a thing to touch, shown or not.
  const std::vector<const eng::Node*>& pulsing() const { return pulses_; }

 private:
  struct HandMark {
    const eng::Node* hand = nullptr;
    Guidance inParent;
  };
  std::vector<HandMark> hands_;
  std::vector<const eng::Node*> pulses_;
};

}  // namespace scenes
