#pragma once
// The chores of the circuit, read from its table: every stop but the title
// and the loading screens, which ask nothing of a child's hands but a tap on
// play and some patience. A new row there is a new case here.
#include <ostream>
#include <string_view>
#include <vector>

#include "scenes/Circuit.h"

namespace scenetest {

struct ChoreStop {
  scenes::Stop at;
  std::string_view name() const { return scenes::circuit()[at].scene; }
  // The scene its next button leads to.
  std::string_view next() const { return scenes::circuit()[scenes::nextStop(at)].scene; }
};

inline std::vector<ChoreStop> choreStops() {
  std::vector<ChoreStop> chores;
  const auto stops = scenes::circuit();
  for (scenes::Stop at = 0; at < stops.size(); ++at) {
    if (stops[at].scene != "MainScene" && stops[at].scene != "LoadingScene") chores.push_back({at});
  }
  return chores;
}

inline void PrintTo(const ChoreStop& chore, std::ostream* os) {
  *os << chore.name();
}

}  // namespace scenetest
