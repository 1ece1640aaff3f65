#pragma once
// The director runs one scene at a time and drives the frame: input, timers, actions and the
// fade between scenes. Time is an input: tick(dt) advances exactly dt seconds of game time
// (usually the frame interval, 1/60 s); nothing here reads a clock.
//
// A frame: queued input is delivered, then the running scene's timers fire, then its actions
// advance. Timers and actions created during a frame first run in the next one.
//
// Replacing with a fade of d seconds: the old scene is paused at once and fades to black over
// d/2; the new scene runs from the start of the fade, is shown over the second half and gets
// touches when the fade has ended, when the old scene is destroyed.

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/render/ClearedRows.h"
#include "engine/render/Image.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/Input.h"
#include "engine/scene/Scene.h"

namespace eng {

class DrawList;

// The drawing surface as the host made it; only its title and size matter here.
struct View {
  std::string title;
  Size frameSize;
};

class Director {
 public:
  explicit Director(Size visibleSize);
  ~Director();

  void runWithScene(std::unique_ptr<Scene> scene);
  void replaceScene(std::unique_ptr<Scene> scene, float fadeSeconds);
  // The scene that runs: during a fade, the new one.
  Scene* getRunningScene() const { return running_.get(); }
  bool isInTransition() const { return outgoing_ != nullptr; }

  // One frame of `dt` seconds. While the frame loop is stopped only the clock moves.
  void tick(double dt);
  // Draws what the screen shows now (the fade included) into `target`, cleared to black first,
  // with the active back end (ActiveBackend.h); the pixels are in memory when it returns.
  // A caller that draws every frame into the same picture keeps `cleared` with it (see
  // ClearedRows.h); the software rasterizer then rewrites only what changed of the clear.
  void render(Image& target, ClearedRows* cleared = nullptr) const;
  // Draws the same into the frame the active back end presents, `width` × `height` pixels (a
  // window's or a host's framebuffer). Nothing without an active back end.
  void present(int width, int height) const;

  // Input for the next frame. While the frame loop is stopped (the game is in the background)
  // touches and keys are dropped, not kept for later; so is a touch at a non-finite point.
  void queueTouch(TouchPhase phase, int id, Vec2 location);
  void queueKeyRelease(KeyCode key);

  // Stopping also drops the input not yet delivered: it would act after the return.
  void stopAnimation() {
    animating_ = false;
    input_.clear();
  }
  void startAnimation() { animating_ = true; }
  bool isAnimating() const { return animating_; }
  void setAnimationInterval(double seconds) { interval_ = seconds; }
  double getAnimationInterval() const { return interval_; }
  void setDisplayStats(bool on) { stats_ = on; }
  bool isDisplayStats() const { return stats_; }

  // The visible size is the window size; scenes read it when they are built. A new size
  // applies to scenes built from now on.
  Size getVisibleSize() const { return visibleSize_; }
  Vec2 getVisibleOrigin() const { return {0, 0}; }
  void setVisibleSize(Size size) { visibleSize_ = size; }

  // Game time in seconds since the director was made.
  double getTime() const { return time_; }
  uint64_t getFrameCount() const { return frames_; }

  View* getOpenGLView() const { return view_.get(); }
  void setOpenGLView(std::unique_ptr<View> view) { view_ = std::move(view); }

 private:
  struct InputEvent {
    bool key;
    TouchPhase phase;
    int id;
    Vec2 location;
    KeyCode code;
  };
  void deliverInput();
  void runSceneWork(std::vector<Node::Work>& work, double dt);
  void advanceTransition(double dt);
  void started(const Scene& scene) const;
  void record(DrawList& list, Image& target, int width, int height) const;

  Size visibleSize_;
  std::unique_ptr<Scene> running_;
  std::unique_ptr<Scene> outgoing_;            // the scene fading out
  std::vector<std::unique_ptr<Scene>> retired_;  // destroyed at the start of the next frame
  double fadeDuration_ = 0, fadeElapsed_ = 0;
  std::deque<InputEvent> input_;
  EventDispatcher dispatcher_;
  std::unique_ptr<View> view_;
  bool animating_ = true;
  bool stats_ = false;
  double interval_ = 1.0 / 60.0;
  double time_ = 0;
  uint64_t frames_ = 0;
};

}  // namespace eng
