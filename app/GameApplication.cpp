/*
 * Launch sets up the view and frame rate and loads stored progress into the globals before it
 * builds the context and runs the loading screen, so the first scene starts with all of it in
 * place. It also keeps the engine pointer, which the background and foreground handlers work
 * through. The context stays with this object, and the scenes get it by reference.
 */
#include "app/GameApplication.h"

#include "engine/base/Log.h"
#include "levels/view1/View1.h"
#include "levels/view2/View2.h"
#include "levels/view3/View3.h"
#include "levels/view4/View4.h"
#include "levels/view5/View5.h"
#include "platform/GameGlobals.h"
#include "screens/LoadingScreen.h"

namespace game {

using namespace eng;

SurfaceAttributes GameApplication::surfaceAttributes() const {
  return {.red = 8, .green = 8, .blue = 8, .alpha = 8, .depth = 24, .stencil = 8};
}

void GameApplication::prepareStoredProgress(KeyValueStore& store) {
  // When the flag reads false, both level keys are overwritten with the defaults. The reads below
  // go through the store on either path, so the globals match what it holds.
  if (!store.getBool(kKeyRunMoreThanOnce)) {  // first launch, or the key was lost
    store.setBool(kKeyRunMoreThanOnce, true);
    store.setInteger(kKeyLevel, Default_Level);
    store.setInteger(kKeyCurrentLevel, Current_Level);
    store.flush();
  }
  Level = store.getInteger(kKeyLevel);
  log("Get_Level============================================%d", Level);
  Current_Level_Int = store.getInteger(kKeyCurrentLevel);
  log("Current_Level_Int========================================%d", Current_Level_Int);
  store.flush();
}

bool GameApplication::applicationDidFinishLaunching(Engine& engine) {
  engine_ = &engine;
  Director& director = engine.director();
  // A view that is already set is kept.
  if (!director.getOpenGLView())
    director.setOpenGLView(std::make_unique<View>(View{"My Game", director.getVisibleSize()}));
  director.setDisplayStats(false);
  director.setAnimationInterval(1.0 / 60);

  prepareStoredProgress(engine.store());

  context_ = std::make_unique<GameContext>(GameContext{engine, host_, {}});
  // Entry 0 is null so that a level's number is its index: levels[3] builds View3.
  context_->levels = {nullptr,
                      [](GameContext& c) { return View1::createScene(c); },
                      [](GameContext& c) { return View2::createScene(c); },
                      [](GameContext& c) { return View3::createScene(c); },
                      [](GameContext& c) { return View4::createScene(c); },
                      [](GameContext& c) { return View5::createScene(c); }};
  director.runWithScene(LoadingScreen::createScene(*context_));
  return true;
}

void GameApplication::applicationDidEnterBackground() {
  // Null until launch has run.
  if (!engine_) return;
  engine_->director().stopAnimation();
  engine_->audio().pauseBackgroundMusic();
  engine_->audio().pauseAll();  // a looping effect would go on sounding while hidden
}

void GameApplication::applicationWillEnterForeground() {
  if (!engine_) return;
  engine_->director().startAnimation();
  engine_->audio().resumeBackgroundMusic();
  engine_->audio().resumeAll();
}

}  // namespace game
