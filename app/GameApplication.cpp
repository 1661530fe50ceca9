#include "app/GameApplication.h"

#include "app/AndroidLog.h"
#include "app/PicturePlan.h"
#include "engine/assets/Preloader.h"
#include "engine/core/DesignSize.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/View.h"
#include "scenes/MainScene.h"

namespace {
constexpr const char* kViewTitle = "Brindlewick";
constexpr float kAnimationInterval = 1.0f / 60;  // 0.016666668

// Null means the title scene.
GameApplication::SceneFactory g_firstSceneOverride = nullptr;

// Nothing to register: the game has no script packages.
int registerAllPackages() {
  return 0;
}
}  // namespace

GameApplication::~GameApplication() = default;

void GameApplication::setFirstSceneOverride(SceneFactory factory) {
  g_firstSceneOverride = factory;
}

// These go through a static method of the view class, so no view object is needed here.
void GameApplication::initGLContextAttrs() {
  eng::GLContextAttrs attrs;
  attrs.redBits = 8;
  attrs.greenBits = 8;
  attrs.blueBits = 8;
  attrs.alphaBits = 8;
  attrs.depthBits = 24;
  attrs.stencilBits = 8;
  eng::View::setGLContextAttrs(attrs);
}

bool GameApplication::applicationDidFinishLaunching() {
  auto& sceneManager = eng::SceneManager::instance();
  if (!sceneManager.getView()) sceneManager.setView(std::make_unique<eng::View>(kViewTitle));
  sceneManager.setAnimationInterval(kAnimationInterval);
  sceneManager.getView()->setDesignResolutionSize(eng::kDesignSize.width, eng::kDesignSize.height,
                                                  eng::ResolutionPolicy::ExactFit);
  registerAllPackages();
  // Decodes each scene's successors' pictures while it runs, so no scene
  // change waits for its pictures; not before the first picture is on
  // screen, which then waits for no picture it does not show.
  auto preloader = std::make_unique<eng::Preloader>(&app::picturesAfterScene);
  preloader->holdUntilFirstPicture();
  sceneManager.setPreloader(std::move(preloader));
  const eng::SceneContext context = sceneManager.context();
  sceneManager.runWithScene(g_firstSceneOverride ? g_firstSceneOverride(context)
                                                 : MainScene::createScene(context));
  return true;
}

void GameApplication::applicationDidEnterBackground() {
  // Undone by startAnimation on the way back to the foreground; the two calls belong together.
  eng::SceneManager::instance().stopAnimation();
}

void GameApplication::applicationWillEnterForeground() {
  eng::SceneManager::instance().startAnimation();
}

extern "C" void brindlewick_start_hook(void*) {
  app::androidLog(app::LogPriority::Debug, "main",
                  "brindlewick_start_hook: creating the application");
  // The application base registers the instance and owns it from now on.
  new GameApplication();
}
