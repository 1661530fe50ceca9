// Many short storms over every chore, each of every kind of input a child's
// hands make: the hinted step done right (so a storm reaches every step of the
// chore), the hinted thing taken and carried to an edge, a corner or off the
// glass, cancels, back keys and trips to the background in the middle of a
// carry, holds, double taps, a second finger. After each storm the fingers come
// off and a player that sees only the hints must finish the chore: the
// hint-following finger, then, on the same storm played again on a fresh
// scene, a small child's hands.
//
// BW_STORMS sets the storms a chore (a few by default; hundreds for a long
// run). A stranded storm is cut down to the ops that still strand it and
// printed as a table for KeptStormsTest.cpp.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "engine/core/DesignSize.h"
#include "engine/core/Random.h"
#include "scenes/Circuit.h"
#include "scenes/frame/Guidance.h"
#include "tests/monkey/Storm.h"
#include "tests/scenes/CircuitChores.h"
#include "tests/scenes/SceneFixture.h"

namespace monkeytest {
namespace {

using eng::TouchPhase;
using eng::Vec2;

int stormsPerChore() {
  const char* v = std::getenv("BW_STORMS");
  const long n = v ? std::strtol(v, nullptr, 10) : 0;
  return n > 0 && n < 1'000'000 ? static_cast<int>(n) : 12;
}

std::uint32_t seedFor(std::string_view name, int storm) {
  std::uint32_t h = 2166136261u;
  for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  return h ^ (static_cast<std::uint32_t>(storm) * 2654435761u);
}

float distance(Vec2 a, Vec2 b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

// Blows one storm on the running scene, aiming at what it shows as it goes,
// and records every op it plays.
class StormMaker {
 public:
  StormMaker(std::uint32_t seed, std::string scene) : rng_(seed), scene_(std::move(scene)) {}

  // `steps` hinted steps done right, spread among `chaos` other events, so
  // a storm breaks in at any step of the chore.
  Storm blow(int steps, int chaos) {
    while ((steps > 0 || chaos > 0) && running() == scene_) {
      if (pick(steps + chaos) < steps) {
        hintedStep();
        --steps;
      } else {
        this->chaos();
        --chaos;
      }
    }
    return storm_;
  }

 private:
  void chaos() {
    const double kind = uniform(0, 1);
    if (kind < 0.40) {
      carry();
    } else if (kind < 0.55) {
      tap(somewhere(), chance(0.3));
    } else if (kind < 0.65) {
      hold();
    } else if (kind < 0.75) {
      twoFingers();
    } else if (kind < 0.82) {
      op(backOp(1 + pick(3)));
    } else if (kind < 0.88) {
      op(awayOp(1 + pick(20)));
      op(returnOp(1));
    } else if (kind < 0.94) {
      rub();
    } else {
      op(waitOp(1 + pick(120)));
    }
  }

  // The step the hand shows, done as the hand shows it.
  void hintedStep() {
    const scenes::Guidance g = hint();
    if (!g.shown()) {
      op(waitOp(1 + pick(60)));
      return;
    }
    op(touchOp(TouchPhase::Began, 0, g.from, 1));
    if (g.kind == scenes::Guidance::Kind::Tap) {
      op(waitOp(20));
      // Held on a hand that then shows where the held thing goes: follow it.
      const scenes::Guidance then = hint();
      if (then.kind == scenes::Guidance::Kind::Drag && distance(then.from, g.from) < 40) {
        glide(0, g.from, then.to);
        op(touchOp(TouchPhase::Ended, 0, then.to, 2));
      } else {
        op(touchOp(TouchPhase::Ended, 0, g.from, 2));
      }
      return;
    }
    glide(0, g.from, g.to);
    op(touchOp(TouchPhase::Ended, 0, g.to, 2));
  }

  // The hinted thing (or anything) taken and carried somewhere, the carry
  // broken into now and then; let go, cancelled, or lifted while away.
  void carry() {
    const scenes::Guidance g = hint();
    const Vec2 from = g.shown() && chance(0.7) ? near(g.from, 24) : somewhere();
    const double where = uniform(0, 1);
    const Vec2 to = where < 0.55   ? edge()
                    : where < 0.65 ? (g.shown() ? near(g.to, 40) : anywhere())
                                   : somewhere();
    op(touchOp(TouchPhase::Began, 0, from, 1 + pick(3)));
    const int moves = 2 + pick(40);
    const int breakAt = chance(0.4) ? pick(moves) : -1;
    Vec2 at = from;
    for (int i = 1; i <= moves; ++i) {
      const float k = static_cast<float>(i) / static_cast<float>(moves);
      at = from + (to - from) * k + Vec2{uniform(-4, 4), uniform(-4, 4)};
      op(touchOp(TouchPhase::Moved, 0, at, 1));
      if (i != breakAt) continue;
      const double how = uniform(0, 1);
      if (how < 0.3) {
        op(backOp(1));
      } else if (how < 0.7) {
        // Away with the finger down: the platform may cancel it, lift it,
        // or say nothing until the child is back.
        op(awayOp(1 + pick(10)));
        const double lift = uniform(0, 1);
        if (lift < 0.4) {
          op(touchOp(TouchPhase::Cancelled, 0, at, 0));
          op(returnOp(1));
          return;
        }
        if (lift < 0.6) {
          op(touchOp(TouchPhase::Ended, 0, at, 0));
          op(returnOp(1));
          return;
        }
        op(returnOp(1));
      } else if (how < 0.85) {
        op(waitOp(10 + pick(60)));  // holds it still a while
      } else {
        op(touchOp(TouchPhase::Began, 1, somewhere(), 1));
        op(touchOp(TouchPhase::Ended, 1, somewhere(), 1));
      }
    }
    op(touchOp(chance(0.25) ? TouchPhase::Cancelled : TouchPhase::Ended, 0, at, 1 + pick(3)));
  }

  void tap(Vec2 p, bool twice) {
    op(touchOp(TouchPhase::Began, 0, p, 1 + pick(3)));
    op(touchOp(TouchPhase::Ended, 0, p, 1));
    if (!twice) return;
    const Vec2 again = near(p, 8);
    op(touchOp(TouchPhase::Began, 0, again, 1 + pick(2)));
    op(touchOp(TouchPhase::Ended, 0, again, 1));
  }

  void hold() {
    const Vec2 p = somewhere();
    op(touchOp(TouchPhase::Began, 0, p, 20 + pick(120)));
    op(touchOp(chance(0.2) ? TouchPhase::Cancelled : TouchPhase::Ended, 0, p, 1));
  }

  void rub() {
    const Vec2 p = somewhere();
    op(touchOp(TouchPhase::Began, 0, p, 1));
    const int n = 4 + pick(30);
    for (int i = 0; i < n; ++i) op(touchOp(TouchPhase::Moved, 0, near(p, 30), 1));
    op(touchOp(TouchPhase::Ended, 0, p, 1));
  }

  // A second finger lands while the first is down; they lift in either order.
  void twoFingers() {
    const int first = static_cast<int>(pick(2));
    const int second = 1 - first;
    Vec2 a = chance(0.5) && hint().shown() ? near(hint().from, 20) : somewhere();
    Vec2 b = somewhere();
    const Vec2 aTo = chance(0.5) ? edge() : anywhere();
    const Vec2 bTo = anywhere();
    op(touchOp(TouchPhase::Began, first, a, 1));
    op(touchOp(TouchPhase::Began, second, b, 1));
    const int moves = 2 + pick(20);
    for (int i = 1; i <= moves; ++i) {
      const float k = static_cast<float>(i) / static_cast<float>(moves);
      op(touchOp(TouchPhase::Moved, first, a + (aTo - a) * k, 0));
      op(touchOp(TouchPhase::Moved, second, b + (bTo - b) * k, 1));
    }
    a = aTo;
    b = bTo;
    if (chance(0.5)) {
      op(touchOp(TouchPhase::Ended, second, b, 1));
      op(touchOp(chance(0.2) ? TouchPhase::Cancelled : TouchPhase::Ended, first, a, 1));
    } else {
      op(touchOp(chance(0.2) ? TouchPhase::Cancelled : TouchPhase::Ended, first, a, 1));
      op(touchOp(TouchPhase::Ended, second, b, 1));
    }
  }

  void glide(int finger, Vec2 from, Vec2 to) {
    const int moves = 1 + static_cast<int>(distance(from, to) / 8);
    for (int i = 1; i <= moves; ++i) {
      const float k = static_cast<float>(i) / static_cast<float>(moves);
      op(touchOp(TouchPhase::Moved, finger, from + (to - from) * k, 1));
    }
  }

  // --- where
  Vec2 somewhere() {
    const double where = uniform(0, 1);
    const scenes::Guidance g = hint();
    if (where < 0.35) return onANode();
    if (where < 0.55 && g.shown()) return near(g.from, 24);
    if (where < 0.65 && g.shown()) return near(g.to, 24);
    if (where < 0.85) return anywhere();
    return edge();
  }
  Vec2 anywhere() {
    return {uniform(0, eng::kDesignSize.width), uniform(0, eng::kDesignSize.height)};
  }
  // On the edge, in a corner, or just off the glass.
  Vec2 edge() {
    const float w = eng::kDesignSize.width, h = eng::kDesignSize.height;
    const double where = uniform(0, 1);
    if (where < 0.35) {
      const float x = chance(0.5) ? uniform(0, 4) : w - uniform(0, 4);
      const float y = chance(0.5) ? uniform(0, 4) : h - uniform(0, 4);
      return chance(0.3) ? Vec2{std::round(x / w) * w, std::round(y / h) * h} : Vec2{x, y};
    }
    if (where < 0.7) {
      switch (pick(4)) {
        case 0:
          return {uniform(0, 3), uniform(0, h)};
        case 1:
          return {w - uniform(0, 3), uniform(0, h)};
        case 2:
          return {uniform(0, w), uniform(0, 3)};
        default:
          return {uniform(0, w), h - uniform(0, 3)};
      }
    }
    return {uniform(-80, w + 80), chance(0.5) ? uniform(-80, -1) : uniform(h + 1, h + 80)};
  }
  Vec2 near(Vec2 p, float r) { return {p.x + uniform(-r, r), p.y + uniform(-r, r)}; }
  Vec2 onANode() {
    std::vector<const eng::Node*> named;
    std::vector<const eng::Node*> todo{scene()};
    while (!todo.empty()) {
      const eng::Node* n = todo.back();
      todo.pop_back();
      if (!n) continue;
      if (!n->getName().empty() && n != scene()) named.push_back(n);
      for (const auto& c : n->getChildren()) todo.push_back(c.get());
    }
    if (named.empty()) return anywhere();
    const eng::Node* n = named[static_cast<std::size_t>(pick(static_cast<int>(named.size())))];
    const eng::Rect box = n->getWorldBoundingBox();
    return {box.minX() + uniform(0, box.size.width), box.minY() + uniform(0, box.size.height)};
  }

  // --- looking and playing
  static const eng::Scene* scene() { return eng::SceneManager::instance().getRunningScene(); }
  static std::string running() { return scene() ? scene()->getName() : ""; }
  static scenes::Guidance hint() { return scenes::guidance(scene()); }
  void op(const StormOp& o) {
    storm_.push_back(o);
    playOp(o);
  }

  bool chance(double p) { return uniform(0, 1) < p; }
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  float uniform(double lo, double hi) {
    return static_cast<float>(std::uniform_real_distribution<double>(lo, hi)(rng_));
  }

  std::mt19937 rng_;
  std::string scene_;
  Storm storm_;
};

class Storms : public scenetest::SceneTest,
               public ::testing::WithParamInterface<scenetest::ChoreStop> {
 protected:
  void fresh(std::uint32_t seed) {
    // No finger of the last run is still down on the glass.
    for (int finger : {0, 1}) playOp(touchOp(TouchPhase::Cancelled, finger, {}, 0));
    frames(1);
    eng::seedRandom(seed);
    start(scenes::enterStop(context(), GetParam().at));
  }

  // The storm played on a fresh scene, then the player: true when the
  // player is stranded or led off the picture (the storm itself leaving the
  // scene is no fault).
  bool strands(const Storm& storm, Player player, std::uint32_t seed) {
    fresh(seed);
    const std::string name(GetParam().name());
    if (!playStorm(storm, name) || sceneName() != name) return false;
    return !playOut(player, seed, kLimit).fault().empty();
  }

  // The fewest ops of `storm` that still strand the player, by cutting out
  // ever smaller runs of ops while it still does; a run that cannot go is
  // tried as a wait as long as it took, since the chores keep time.
  Storm reduced(Storm storm, Player player, std::uint32_t seed) {
    std::size_t chunk = storm.size() / 2;
    while (chunk >= 1) {
      bool cutSome = false;
      for (std::size_t i = 0; i < storm.size();) {
        const auto from = storm.begin() + static_cast<std::ptrdiff_t>(i);
        const auto to =
            storm.begin() + static_cast<std::ptrdiff_t>(std::min(storm.size(), i + chunk));
        Storm cut = storm;
        cut.erase(cut.begin() + (from - storm.begin()), cut.begin() + (to - storm.begin()));
        if (strands(cut, player, seed)) {
          storm = std::move(cut);
          cutSome = true;
          continue;
        }
        int frames = 0;
        for (auto op = from; op != to; ++op) frames += op->frames;
        const bool aWaitAlready = to - from == 1 && from->kind == StormOp::Kind::Wait;
        if (!aWaitAlready) {
          Storm waited = storm;
          const auto at = waited.begin() + (from - storm.begin());
          waited.erase(at, waited.begin() + (to - storm.begin()));
          waited.insert(waited.begin() + (from - storm.begin()), waitOp(frames));
          if (strands(waited, player, seed)) {
            storm = std::move(waited);
            cutSome = true;
            i += 1;
            continue;
          }
        }
        i += chunk;
      }
      // Smaller runs once a whole pass at this size cut nothing.
      if (!cutSome) chunk /= 2;
    }
    // Waits side by side are one wait.
    Storm joined;
    for (const StormOp& op : storm) {
      if (op.kind == StormOp::Kind::Wait && !joined.empty() &&
          joined.back().kind == StormOp::Kind::Wait) {
        joined.back().frames += op.frames;
      } else {
        joined.push_back(op);
      }
    }
    return strands(joined, player, seed) ? joined : storm;
  }

  // BW_STORM_TELL=1: every named node, to see what the storm left behind.
  void tellNodes() const {
    std::printf("  finger down: %d\n",
                eng::SceneManager::instance().eventDispatcher().isFingerDown());
    std::vector<const eng::Node*> todo{scene()};
    while (!todo.empty()) {
      const eng::Node* n = todo.back();
      todo.pop_back();
      for (const auto& c : n->getChildren()) todo.push_back(c.get());
      if (n->getName().empty()) continue;
      const eng::Rect box = n->getWorldBoundingBox();
      bool seen = true;
      for (const eng::Node* a = n; a; a = a->getParent()) seen = seen && a->isVisible();
      std::printf("  %-20s %s box (%.0f, %.0f) %.0f x %.0f, z %d, opacity %d, tag %d\n",
                  n->getName().c_str(), seen ? "shown " : "hidden", static_cast<double>(box.minX()),
                  static_cast<double>(box.minY()), static_cast<double>(box.size.width),
                  static_cast<double>(box.size.height), n->getLocalZOrder(), n->getOpacity(),
                  n->getTag());
    }
  }

  static constexpr double kLimit = 300;  // seconds: far longer than any chore needs
};

TEST_P(Storms, AfterEveryStormTheHintsStillFinishTheChore) {
  const scenetest::ChoreStop& chore = GetParam();
  const std::string name(chore.name());
  const int storms = stormsPerChore();
  int finishedByStorm = 0;
  int followed = 0;  // storms the players then had to finish after
  long ops = 0;
  // BW_STORM_ONLY=N: that storm alone, to look at it again.
  const char* only = std::getenv("BW_STORM_ONLY");
  const int first = only ? static_cast<int>(std::strtol(only, nullptr, 10)) : 1;
  const int last = only ? first : storms;
  for (int s = first; s <= last; ++s) {
    const std::uint32_t seed = seedFor(name, s);
    fresh(seed);
    StormMaker maker(seed, name);
    std::mt19937 size(seed);
    const auto steps = static_cast<int>(size() % 12);
    Storm storm = maker.blow(steps, 20 + static_cast<int>(size() % 130));
    if (sceneName() != name) {
      // It finished the chore itself: the same storm broken off earlier, in
      // the middle of the chore, is the one to follow.
      ++finishedByStorm;
      storm.resize(storm.size() * (3 + size() % 6) / 10);
      fresh(seed);
      if (!playStorm(storm, name) || sceneName() != name) continue;
    }
    ops += static_cast<long>(storm.size());
    ++followed;
    for (const Player player : {Player::Guided, Player::Child}) {
      // The same storm on a fresh scene, ending with the fingers off.
      fresh(seed);
      playStorm(storm, name);
      ASSERT_EQ(sceneName(), name) << "storm " << s << " played again went elsewhere";
      const Outcome out = playOut(player, seed, kLimit);
      const std::string fault = out.fault();
      EXPECT_EQ(fault, "") << name << " storm " << s << " of " << storm.size() << " ops, then the "
                           << (player == Player::Guided ? "hint-following finger"
                                                        : "child's hands");
      if (fault.empty()) {
        EXPECT_EQ(sceneName(), chore.next()) << name << " storm " << s;
        continue;
      }
      if (std::getenv("BW_STORM_TELL")) tellNodes();
      if (std::getenv("BW_STORM_REDUCE")) {
        const Storm small = reduced(storm, player, seed);
        std::printf("[ storm    ] %s storm %d (seed %u), %s, cut down to %zu ops:\n%s",
                    name.c_str(), s, seed, player == Player::Guided ? "guided" : "child",
                    small.size(), stormAsCode(small).c_str());
      }
    }
  }
  std::printf(
      "[ storm    ] %s: %d storms, %d of them (%ld ops) then followed by the players; %d had "
      "finished the chore themselves and were broken off earlier\n",
      name.c_str(), storms, followed, ops, finishedByStorm);
}

INSTANTIATE_TEST_SUITE_P(EveryChore, Storms, ::testing::ValuesIn(scenetest::choreStops()),
                         [](const auto& row) { return std::string(row.param.name()); });

}  // namespace
}  // namespace monkeytest
