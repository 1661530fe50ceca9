#pragma once
// A full-screen node that receives input. Scene classes derive from it and
// override the handlers; the listeners that call them are registered by the
// scene itself with the dispatcher of its context (see EventDispatcher) and
// die with the layer, as every node's do.
#include "engine/input/Touch.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneContext.h"

namespace eng {

class Layer : public Node {
 public:
  // As large as the context's visible area.
  explicit Layer(const SceneContext& context);

  // The scene's own setup; false means the layer could not be made.
  virtual bool init();
  virtual bool onTouchBegan(const Touch& touch);
  virtual void onTouchMoved(const Touch& touch);
  virtual void onTouchEnded(const Touch& touch);
  virtual void onTouchCancelled(const Touch& touch);
  virtual void onKeyReleased(KeyCode code);

  // Key releases reach onKeyReleased while enabled.
  void setKeypadEnabled(bool enabled);
  bool isKeypadEnabled() const { return keypadListener_ != 0; }

  // Registers a single-touch listener bound to the four handlers, with this
  // layer's place in the scene graph as its priority.
  void registerTouchHandlers(bool swallow);

 protected:
  const SceneContext& context() const { return context_; }

 private:
  SceneContext context_;
  std::uint64_t keypadListener_ = 0;
};

}  // namespace eng
