#pragma once
// The game's side of the engine: the four call-backs a front end makes.

namespace eng {

class Engine;

struct SurfaceAttributes {
  int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8;
};

class Application {
 public:
  virtual ~Application() = default;
  // Asked before the drawing surface is made.
  virtual SurfaceAttributes surfaceAttributes() const { return {}; }
  // The front end has finished launching; the game sets itself up and runs its first scene.
  // Returns whether the launch succeeded.
  virtual bool applicationDidFinishLaunching(Engine& engine) = 0;
  virtual void applicationDidEnterBackground() = 0;
  virtual void applicationWillEnterForeground() = 0;
};

}  // namespace eng
