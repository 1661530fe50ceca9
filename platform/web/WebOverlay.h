#pragma once
// What the page draws over the game and asks first about input: the host's
// windows (exit dialog, grown-ups' gate, the demo adverts).
#include <optional>
#include <string>

#include "engine/core/Geometry.h"
#include "engine/input/Touch.h"
#include "engine/render/DrawList.h"

namespace platform {

enum class PointerPhase { Down, Move, Up, Cancel };

class WebOverlay {
 public:
  virtual ~WebOverlay() = default;
  // True when the overlay took the pointer event; the game then never sees it.
  virtual bool pointer(PointerPhase phase, eng::Vec2 designPoint) = 0;
  // A released key (eng::kKeyBack for Escape and Back, '0'..'9', '\r');
  // true when taken.
  virtual bool keyReleased(int key) = 0;
  virtual void update(double dt) = 0;
  virtual void draw(eng::DrawList& list) = 0;

  // For the page's tests: what shows, as a JSON object, and where a named
  // button of the top window is (design units).
  virtual std::string describe() = 0;
  virtual std::optional<eng::Vec2> buttonCentre(const std::string& name) = 0;
};

}  // namespace platform
