#pragma once
// The one application of the process. The platform creates the view and the
// loop; the game's subclass answers the lifecycle callbacks.
#include "engine/scene/View.h"

namespace eng {

class Application {
 public:
  // Registers this instance as the one application.
  Application();
  virtual ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Null before the first instance exists and after it is destroyed.
  static Application* getInstance();

  virtual bool applicationDidFinishLaunching() = 0;
  virtual void applicationDidEnterBackground() = 0;
  virtual void applicationWillEnterForeground() = 0;
  virtual void initGLContextAttrs() {}
};

}  // namespace eng
