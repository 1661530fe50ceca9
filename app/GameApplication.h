#pragma once
// The game's one application: sets up the view and starts the title scene.
#include <functional>
#include <memory>

#include "engine/Application.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneContext.h"

class GameApplication : public eng::Application {
 public:
  ~GameApplication() override;
  bool applicationDidFinishLaunching() override;
  void applicationDidEnterBackground() override;
  void applicationWillEnterForeground() override;
  void initGLContextAttrs() override;

  // Tools and tests may start elsewhere than the title (`--scene`); the game
  // itself never sets this.
  using SceneFactory = std::function<std::unique_ptr<eng::Scene>(const eng::SceneContext&)>;
  static void setFirstSceneOverride(SceneFactory factory);
};

// The native start hook the Android glue calls once the library is loaded
// (its JNI environment is not used).
extern "C" void brindlewick_start_hook(void* jniEnv);
