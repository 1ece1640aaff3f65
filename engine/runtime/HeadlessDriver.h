#pragma once
// Runs the engine without a window on a virtual clock: frames of the director's frame interval
// (1/60 s) follow one another with no waiting. Touches and keys are injected between frames;
// a frame is drawn only when a screenshot is asked for. Tests and the headless front end share
// it, so a script and a test see the same frames.

#include <functional>
#include <string>

#include "engine/base/Math.h"
#include "engine/render/Image.h"

namespace eng {

class Application;
class Engine;

// One thing the driver was asked to do, as a script would say it: `frames` whole frames of
// waiting, or one input phase (which takes a frame of its own).
struct DriverStep {
  enum class Kind { Frames, Down, Move, Up, KeyBack, Background, Foreground };
  Kind kind = Kind::Frames;
  Vec2 point;
  int frames = 0;
};

class HeadlessDriver {
 public:
  // `app` may be null (engine tests run scenes directly).
  explicit HeadlessDriver(Engine& engine, Application* app = nullptr);

  // Asks the application for its surface and runs its launch call-back; returns its answer.
  bool launch();

  void frames(int count);
  // Advances `seconds` of game time, frame by frame (rounded to whole frames).
  void wait(double seconds);

  // Each phase is delivered in its own frame. Points are screen points, origin bottom-left.
  void touchDown(Vec2 p);
  void touchMove(Vec2 p);
  void touchUp(Vec2 p);
  void tap(Vec2 p);                       // down, and one frame later up
  void drag(Vec2 from, Vec2 to, int moves);  // down, `moves` even steps, up at `to`
  void keyBack();
  void background();
  void foreground();

  // The current frame at the visible size.
  Image screenshot() const;
  bool saveScreenshot(const std::string& path) const;

  double now() const;
  Engine& engine() { return engine_; }

  // Reports every step from now on (null to stop), so that a run can be written down as a
  // script that replays it frame for frame.
  void setStepRecorder(std::function<void(const DriverStep&)> recorder) { recorder_ = std::move(recorder); }

  // Called after every frame from now on (null to stop), e.g. to record a video of the run.
  void setFrameObserver(std::function<void()> observer) { frameObserver_ = std::move(observer); }

 private:
  void advance(int count);
  void record(DriverStep::Kind kind, Vec2 point = {}, int frames = 0);

  Engine& engine_;
  Application* app_;
  int touchId_ = 0;
  std::function<void(const DriverStep&)> recorder_;
  std::function<void()> frameObserver_;
};

}  // namespace eng
