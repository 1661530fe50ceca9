#pragma once
// Touch and key listeners of the running scene. Input is queued by the platform
// and delivered at the start of a frame. Listeners are registered with a node
// (their place in the scene graph decides who is asked first) and are removed
// when that node dies.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/input/Touch.h"

namespace eng {

class Node;

struct TouchListener {
  std::function<bool(const Touch&)> onBegan;
  std::function<void(const Touch&)> onMoved;
  std::function<void(const Touch&)> onEnded;
  std::function<void(const Touch&)> onCancelled;
  bool swallow = false;
};

struct KeyListener {
  std::function<void(KeyCode)> onReleased;
};

enum class TouchPhase { Began, Moved, Ended, Cancelled };

class EventDispatcher {
 public:
  using ListenerId = std::uint64_t;

  EventDispatcher() = default;
  // Nodes that outlive it no longer point here.
  ~EventDispatcher();
  EventDispatcher(const EventDispatcher&) = delete;
  EventDispatcher& operator=(const EventDispatcher&) = delete;

  ListenerId addTouchListener(TouchListener listener, Node* sceneGraphNode);
  ListenerId addKeyListener(KeyListener listener, Node* sceneGraphNode);
  void removeListener(ListenerId id);
  void removeListenersOf(const Node* node);

  // Platform side: queued until the next frame delivers it.
  void queueTouch(TouchPhase phase, Touch touch);
  void queueKeyRelease(KeyCode code);
  // Delivers everything queued, in order, to the listeners registered before
  // it began (one a handler registers meanwhile hears from the next delivery
  // on). Touch listeners are asked in the reverse of sceneRoot's drawing order
  // (topmost first); listeners outside that graph come last, in the order they
  // were added.
  void deliverQueued(const Node* sceneRoot = nullptr);
  bool isFingerDown() const { return activeTouch_ >= 0; }
  void clear();

  std::size_t listenerCount() const { return touch_.size() + keys_.size(); }

 private:
  struct TouchEntry {
    ListenerId id;
    Node* node;
    TouchListener listener;
  };
  struct KeyEntry {
    ListenerId id;
    Node* node;
    KeyListener listener;
  };
  struct Queued {
    bool isKey;
    TouchPhase phase;
    Touch touch;
    KeyCode key;
  };
  // Only listeners with an id below `heardFrom` are asked.
  void dispatchTouch(TouchPhase phase, const Touch& touch, const Node* sceneRoot,
                     ListenerId heardFrom);
  void orderByGraph(std::vector<ListenerId>& ids, const Node* sceneRoot);
  TouchEntry* findTouch(ListenerId id);

  ListenerId nextId_ = 1;
  std::vector<TouchEntry> touch_;
  std::vector<KeyEntry> keys_;
  std::vector<Queued> queue_;
  std::vector<Queued> delivering_;
  std::vector<ListenerId> claimers_;
  std::vector<ListenerId> scratch_;
  int activeTouch_ = -1;
};

}  // namespace eng
