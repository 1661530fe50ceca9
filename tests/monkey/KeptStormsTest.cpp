// Storms that once stranded a chore or led its hints off the picture, cut
// down to the ops that did it. Each is played on a fresh scene; then the
// hint-following finger, and on the storm played again a small child's hands,
// must finish the chore with every press on the glass.
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "scenes/Circuit.h"
#include "tests/monkey/Storm.h"
#include "tests/scenes/SceneFixture.h"

namespace monkeytest {
namespace {

using eng::TouchPhase::Began;
using eng::TouchPhase::Cancelled;
using eng::TouchPhase::Ended;
using eng::TouchPhase::Moved;

// One storm with the scene it is played on and the scene that must follow once the chore is done.
struct KeptStorm {
  const char* what;   // what it left behind before the mend
  const char* scene;  // the chore it blew over
  const char* next;   // where finishing it leads
  Storm ops;
};

// Positions are in design units from the bottom left, and the last number of an op is the frames
// played after it. Zero frames queues the next op before another frame runs, as with a Moved and
// Ended pair. A row may end with a finger still down: the first ends on a Moved to {550, 706}, and
// playStorm then lifts finger 0 at that point.
const KeptStorm kKeptStorms[] = {
    {"the flour bowl let go over the top edge: its rim, where the hand takes it, above the "
     "picture",
     "WheatFlour",
     "MainScene",
     {
         waitOp(63),
         touchOp(Began, 0, {217, 148}, 3),
         touchOp(Moved, 0, {463, 465}, 1),
         touchOp(Began, 0, {0, 640}, 134),
         touchOp(Began, 0, {705, 103}, 89),
         waitOp(37),
         touchOp(Began, 0, {611, 243}, 2),
         touchOp(Ended, 0, {611, 243}, 1),
         touchOp(Began, 0, {608, 287}, 68),
         touchOp(Ended, 0, {608, 287}, 1),
         touchOp(Began, 0, {584, 254}, 3),
         touchOp(Ended, 0, {99, 284}, 1),
         touchOp(Began, 0, {808, 171}, 1),
         touchOp(Moved, 0, {550, 706}, 1),
     }},
    {"the flour bowl let go in the bottom right corner, a second finger and a cancel on the "
     "way: its rim right of the picture",
     "WheatFlour",
     "MainScene",
     {
         touchOp(Began, 0, {181, 627}, 89),
         touchOp(Ended, 0, {181, 627}, 1),
         touchOp(Began, 1, {196, 139}, 1),
         touchOp(Moved, 1, {480, 394}, 0),
         touchOp(Ended, 1, {959, 148}, 1),
         touchOp(Began, 0, {958, 525}, 104),
         waitOp(98),
         touchOp(Began, 0, {2, 4}, 131),
         touchOp(Ended, 0, {612, 284}, 1),
         touchOp(Began, 0, {561, 269}, 104),
         touchOp(Cancelled, 0, {561, 269}, 1),
         touchOp(Began, 0, {581, 258}, 1),
         touchOp(Ended, 0, {821, 133}, 1),
         touchOp(Began, 0, {797, 142}, 1),
         touchOp(Moved, 0, {958, 2}, 1),
     }},
    {"a bag taken, dragged to the corner and cancelled, then a second finger's move: the bag "
     "carried off the top of the picture",
     "VegWash",
     "CowScence1",
     {
         touchOp(Began, 0, {316, 311}, 2),
         touchOp(Moved, 0, {3, 39}, 1),
         touchOp(Cancelled, 0, {3, 39}, 1),
         touchOp(Began, 1, {-2, 52}, 1),
         touchOp(Moved, 1, {909, 700}, 0),
     }},
    {"the light on, the egg taken by a second finger and let go at the left edge, then dragged "
     "into the bottom left corner: the egg off the picture",
     "HenEggsIncubation",
     "LoadingScene",
     {
         waitOp(593),
         touchOp(Began, 0, {607, 134}, 2),
         touchOp(Ended, 0, {607, 134}, 1),
         touchOp(Began, 1, {273, 128}, 1),
         touchOp(Moved, 1, {7, 426}, 0),
         touchOp(Ended, 1, {7, 426}, 1),
         touchOp(Began, 0, {-7, 417}, 3),
         touchOp(Moved, 0, {3, -2}, 1),
     }},
    {"the light on and the egg dragged off the left edge",
     "HenEggsIncubation",
     "LoadingScene",
     {
         waitOp(665),
         touchOp(Began, 0, {612, 140}, 1),
         touchOp(Ended, 0, {612, 140}, 2),
         touchOp(Began, 0, {281, 153}, 1),
         touchOp(Moved, 0, {-16, 110}, 1),
     }},
};

// Starts the scene a kept storm belongs to, in the same state each time, so that the recorded
// frame counts still meet the same moments.
class KeptStorms : public scenetest::SceneTest {
 protected:
  void fresh(const KeptStorm& kept) {
    // Seeded before the scene is made, so random choices made while it is built repeat as well.
    eng::seedRandom(1);
    const auto stops = scenes::circuit();
    for (scenes::Stop at = 0; at < stops.size(); ++at) {
      // The string_view makes this compare the text and not two pointers.
      if (stops[at].scene == std::string_view(kept.scene)) {
        start(scenes::enterStop(context(), at));
        return;
      }
    }
    // FAIL leaves only this method, not the test that called it.
    FAIL() << kept.scene << " is not in the circuit";
  }
};

TEST_F(KeptStorms, EachStormThatOnceStrandedAChoreLeavesItToFinish) {
  for (const KeptStorm& kept : kKeptStorms) {
    SCOPED_TRACE(kept.what);
    // The storm is played again for each player, because a finished chore has already moved on to
    // another scene.
    for (const Player player : {Player::Guided, Player::Child}) {
      fresh(kept);
      // playStorm looks at the running scene before each op and returns false if it has changed.
      // The rest of the storm was then not played, and the players would have nothing left to
      // prove.
      ASSERT_TRUE(playStorm(kept.ops, kept.scene)) << "the storm finished the chore itself";
      // Up to 300 seconds of game time, which is 18000 frames at 60 a second. The seed matters
      // only to the child's hands.
      const Outcome out = playOut(player, 1, 300);
      // Empty only when the scene was left and no press fell off the picture.
      EXPECT_EQ(out.fault(), "") << (player == Player::Guided ? "guided" : "child");
      // An outcome counts as finished on any change of scene, so where it led has to be checked
      // separately.
      EXPECT_EQ(sceneName(), kept.next);
    }
  }
}

}  // namespace
}  // namespace monkeytest
