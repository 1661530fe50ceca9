/*
 * Queues input and, once deliverQueued runs, passes it on to the listeners. A touch that begins is
 * offered to listeners from the topmost node down, and those that answer true become its claimers;
 * its later phases go to the claimers alone. Handlers may add or remove listeners while they run,
 * so the loops walk lists of ids and look each entry up again just before calling it.
 */
#include "engine/input/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/scene/Node.h"

namespace eng {

EventDispatcher::~EventDispatcher() {
  auto release = [this](Node* node) {
    // A node that has since registered with another dispatcher keeps that pointer.
    if (node && node->listenersIn_ == this) node->listenersIn_ = nullptr;
  };
  for (const auto& e : touch_) release(e.node);
  for (const auto& e : keys_) release(e.node);
}

EventDispatcher::ListenerId EventDispatcher::addTouchListener(TouchListener listener,
                                                              Node* sceneGraphNode) {
  if (sceneGraphNode) sceneGraphNode->listenersIn_ = this;
  const ListenerId id = nextId_++;
  touch_.push_back({id, sceneGraphNode, std::move(listener)});
  return id;
}

EventDispatcher::ListenerId EventDispatcher::addKeyListener(KeyListener listener,
                                                            Node* sceneGraphNode) {
  if (sceneGraphNode) sceneGraphNode->listenersIn_ = this;
  const ListenerId id = nextId_++;
  keys_.push_back({id, sceneGraphNode, std::move(listener)});
  return id;
}

void EventDispatcher::removeListener(ListenerId id) {
  std::erase_if(touch_, [&](const TouchEntry& e) { return e.id == id; });
  std::erase_if(keys_, [&](const KeyEntry& e) { return e.id == id; });
  std::erase(claimers_, id);
}

void EventDispatcher::removeListenersOf(const Node* node) {
  // Runs before the erasing below: claimers_ holds bare ids, and the entries in touch_ are what
  // ties an id to its node.
  for (const auto& e : touch_) {
    if (e.node == node) std::erase(claimers_, e.id);
  }
  std::erase_if(touch_, [&](const TouchEntry& e) { return e.node == node; });
  std::erase_if(keys_, [&](const KeyEntry& e) { return e.node == node; });
}

void EventDispatcher::queueTouch(TouchPhase phase, Touch touch) {
  queue_.push_back({false, phase, touch, 0});
}

void EventDispatcher::queueKeyRelease(KeyCode code) {
  queue_.push_back({true, TouchPhase::Began, {}, code});
}

// nextId_ is left alone, so an id from before the clear is never given out again.
void EventDispatcher::clear() {
  touch_.clear();
  keys_.clear();
  queue_.clear();
  claimers_.clear();
  activeTouch_ = -1;
}

// The pointer holds only until touch_ next changes.
EventDispatcher::TouchEntry* EventDispatcher::findTouch(ListenerId id) {
  for (auto& e : touch_) {
    if (e.id == id) return &e;
  }
  return nullptr;
}

void EventDispatcher::orderByGraph(std::vector<ListenerId>& ids, const Node* sceneRoot) {
  // The node drawn last is on top and is asked first.
  std::unordered_map<const Node*, int> drawIndex;
  int next = 0;
  // Numbers the nodes in drawing order: children with a negative z, then the node, then its other
  // children. With A at z -1 and B at z 2 under P, the result is A 0, P 1, B 2, so B is asked
  // first. The split relies on sortedChildren being in ascending z.
  auto walk = [&](auto& self, const Node* n) -> void {
    const auto& kids = n->sortedChildren();
    std::size_t i = 0;
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) self(self, kids[i]);
    drawIndex[n] = next++;
    for (; i < kids.size(); ++i) self(self, kids[i]);
  };
  if (sceneRoot) walk(walk, sceneRoot);
  // Listeners without a node, or with one outside the graph, rank -1 and so sort last; the stable
  // sort keeps them in the order they came.
  auto rank = [&](ListenerId id) {
    const TouchEntry* e = findTouch(id);
    auto it = e ? drawIndex.find(e->node) : drawIndex.end();
    return it == drawIndex.end() ? -1 : it->second;
  };
  std::stable_sort(ids.begin(), ids.end(),
                   [&](ListenerId a, ListenerId b) { return rank(a) > rank(b); });
}

void EventDispatcher::dispatchTouch(TouchPhase phase, const Touch& touch, const Node* sceneRoot,
                                    ListenerId heardFrom) {
  if (phase == TouchPhase::Began) {
    // With finger 0 down, a Began from finger 1 is dropped here, and its later phases fail the id
    // check below. Since -1 means no finger, touch ids must not be negative.
    if (activeTouch_ >= 0) return;  // one finger at a time
    activeTouch_ = touch.id;
    claimers_.clear();
    scratch_.clear();
    for (const auto& e : touch_) {
      if (e.id < heardFrom) scratch_.push_back(e.id);
    }
    orderByGraph(scratch_, sceneRoot);
    for (ListenerId id : scratch_) {
      TouchEntry* e = findTouch(id);
      if (!e || !e->listener.onBegan) continue;
      // Read before the call, because afterwards e may point at a moved or removed entry.
      const bool swallow = e->listener.swallow;
      // Called through a copy: the handler may register listeners (a new
      // scene's layer) and so move the entry it came from.
      const auto began = e->listener.onBegan;
      // A claimer that does not swallow lets listeners further down claim the same touch.
      if (began(touch)) {
        claimers_.push_back(id);
        if (swallow) break;
      }
    }
    return;
  }
  if (touch.id != activeTouch_) return;
  // Iterates over a copy, since a handler that removes a listener also erases from claimers_.
  scratch_.assign(claimers_.begin(), claimers_.end());
  for (ListenerId id : scratch_) {
    TouchEntry* e = findTouch(id);
    if (!e) continue;  // its scene has been replaced
    const auto fn = phase == TouchPhase::Moved   ? e->listener.onMoved
                    : phase == TouchPhase::Ended ? e->listener.onEnded
                                                 : e->listener.onCancelled;
    if (fn) fn(touch);
  }
  // Ended and Cancelled both free the dispatcher for the next finger.
  if (phase != TouchPhase::Moved) {
    activeTouch_ = -1;
    claimers_.clear();
  }
}

void EventDispatcher::deliverQueued(const Node* sceneRoot) {
  // Ids only grow: a listener a handler registers from here on (the next
  // scene's, made by a touch) hears nothing of this delivery, so a key
  // released in the same frame is answered once, by the scene that runs.
  const ListenerId heardFrom = nextId_;
  // Input queued by a handler lands in the emptied queue_ and waits for the next delivery, so this
  // loop's vector is not changed under it.
  delivering_.swap(queue_);
  for (const Queued& q : delivering_) {
    if (q.isKey) {
      scratch_.clear();
      for (const auto& e : keys_) {
        if (e.id < heardFrom) scratch_.push_back(e.id);
      }
      // Keys have no claiming or graph order: each listener still registered hears the release,
      // oldest first.
      for (ListenerId id : scratch_) {
        auto it =
            std::find_if(keys_.begin(), keys_.end(), [&](const KeyEntry& e) { return e.id == id; });
        if (it == keys_.end() || !it->listener.onReleased) continue;
        const auto released = it->listener.onReleased;
        released(q.key);
      }
    } else {
      dispatchTouch(q.phase, q.touch, sceneRoot, heardFrom);
    }
  }
  delivering_.clear();
}

}  // namespace eng
