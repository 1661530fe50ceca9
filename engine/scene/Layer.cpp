/*
 * Connects the dispatcher's callbacks to virtual handlers that do nothing until a scene overrides
 * them. The lambdas capture a raw this and name the layer as owner, so Node's destructor can have
 * them removed. The key listener's id is kept for switching it off; the touch listener's is not.
 */
#include "engine/scene/Layer.h"

#include "engine/input/EventDispatcher.h"

namespace eng {

Layer::Layer(const SceneContext& context) : context_(context) {
  setAnchorPoint({0, 0});
  setContentSize(context_.visibleSize());
}

bool Layer::init() {
  return true;
}
bool Layer::onTouchBegan(const Touch&) {
  return false;
}
void Layer::onTouchMoved(const Touch&) {}
void Layer::onTouchEnded(const Touch&) {}
void Layer::onTouchCancelled(const Touch&) {}
void Layer::onKeyReleased(KeyCode) {}

void Layer::setKeypadEnabled(bool enabled) {
  EventDispatcher& dispatcher = context_.dispatcher();
  // Id 0 stands for no listener, so repeating a call with the same value neither registers nor
  // removes twice.
  if (enabled && keypadListener_ == 0) {
    keypadListener_ =
        dispatcher.addKeyListener({[this](KeyCode code) { onKeyReleased(code); }}, this);
  } else if (!enabled && keypadListener_ != 0) {
    dispatcher.removeListener(keypadListener_);
    keypadListener_ = 0;
  }
}

void Layer::registerTouchHandlers(bool swallow) {
  TouchListener l;
  l.onBegan = [this](const Touch& t) { return onTouchBegan(t); };
  l.onMoved = [this](const Touch& t) { onTouchMoved(t); };
  l.onEnded = [this](const Touch& t) { onTouchEnded(t); };
  l.onCancelled = [this](const Touch& t) { onTouchCancelled(t); };
  l.swallow = swallow;
  context_.dispatcher().addTouchListener(std::move(l), this);
}

}  // namespace eng
