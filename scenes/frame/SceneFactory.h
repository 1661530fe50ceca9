#pragma once
// How every scene class is made: create() builds and initialises the layer,
// createScene() wraps it in a fresh engine scene. Both carry the class name,
// which the replay, the trace and the tests go by; the layer is handed the
// context it runs in and told its stop in the circuit before it initialises.
#include <memory>
#include <new>
#include <optional>

#include "engine/scene/Scene.h"
#include "engine/scene/SceneContext.h"
#include "scenes/Circuit.h"

namespace scenes {

// Null when the layer cannot be allocated or its initialisation fails. Every
// scene member starts from the value written where it is declared.
template <class T>
std::unique_ptr<T> create(const eng::SceneContext& context, std::optional<Stop> at) {
  std::unique_ptr<T> layer(new (std::nothrow) T(context));
  if (!layer) return nullptr;
  layer->setName(T::kClassName);
  if (at) layer->standAt(*at);
  if (!layer->init()) return nullptr;
  return layer;
}

// A scene whose layer could not be made is returned empty: it shows nothing
// and takes no input, but the game goes on (the back key of the next scene).
template <class T>
std::unique_ptr<eng::Scene> sceneAround(const eng::SceneContext& context, std::optional<Stop> at) {
  auto scene = eng::Scene::create(context);
  scene->setName(T::kClassName);
  if (auto layer = create<T>(context, at)) scene->addChild(std::move(layer), 0);
  return scene;
}

// The scene standing at that stop of the circuit.
template <class T>
std::unique_ptr<eng::Scene> createSceneAt(const eng::SceneContext& context, Stop at) {
  return sceneAround<T>(context, at);
}

// The scene at its first stop in the circuit (the loading screen: the one
// that opens the first half).
template <class T>
std::unique_ptr<eng::Scene> createScene(const eng::SceneContext& context) {
  return sceneAround<T>(context, firstStopOf(T::kClassName));
}

}  // namespace scenes
