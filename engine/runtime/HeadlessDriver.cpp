/*
 * Drives the director by hand, one tick at a time, in place of a window's loop. Input calls queue
 * an event and then advance one frame, so it is delivered before the next call. Steps are recorded
 * before they run, while advance() itself records nothing, so the frame belonging to an input is
 * not also written down as waiting.
 */
#include "engine/runtime/HeadlessDriver.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/Png.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Engine.h"

namespace eng {

HeadlessDriver::HeadlessDriver(Engine& engine, Application* app) : engine_(engine), app_(app) {}

bool HeadlessDriver::launch() {
  if (!app_) return false;
  (void)app_->surfaceAttributes();
  return app_->applicationDidFinishLaunching(engine_);
}

void HeadlessDriver::record(DriverStep::Kind kind, Vec2 point, int frames) {
  if (recorder_) recorder_({kind, point, frames});
}

void HeadlessDriver::advance(int count) {
  Director& director = engine_.director();
  for (int i = 0; i < count; ++i) {
    // The interval is read again for each frame, so a change made by the game applies from the
    // next tick.
    director.tick(director.getAnimationInterval());
    if (frameObserver_) frameObserver_();
  }
}

void HeadlessDriver::frames(int count) {
  if (count <= 0) return;
  record(DriverStep::Kind::Frames, {}, count);
  advance(count);
}

void HeadlessDriver::wait(double seconds) {
  const double interval = engine_.director().getAnimationInterval();
  // At 1/60 s per frame, 0.5 s gives 30 frames; 0.005 s rounds to 0, and frames() then neither
  // runs nor records anything.
  frames(int(std::lround(seconds / interval)));
}

void HeadlessDriver::touchDown(Vec2 p) {
  // Each press gets a new id; the moves and the release that follow reuse it, which ties them to
  // this touch.
  ++touchId_;
  record(DriverStep::Kind::Down, p);
  engine_.director().queueTouch(TouchPhase::Began, touchId_, p);
  advance(1);
}

void HeadlessDriver::touchMove(Vec2 p) {
  record(DriverStep::Kind::Move, p);
  engine_.director().queueTouch(TouchPhase::Moved, touchId_, p);
  advance(1);
}

void HeadlessDriver::touchUp(Vec2 p) {
  record(DriverStep::Kind::Up, p);
  engine_.director().queueTouch(TouchPhase::Ended, touchId_, p);
  advance(1);
}

void HeadlessDriver::tap(Vec2 p) {
  touchDown(p);
  touchUp(p);
}

void HeadlessDriver::drag(Vec2 from, Vec2 to, int moves) {
  touchDown(from);
  // With moves = 4 from (0, 0) to (100, 0), x goes 25, 50, 75, 100. With 0 the loop is skipped, so
  // nothing is divided by zero.
  for (int i = 1; i <= moves; ++i) touchMove(from + (to - from) * (float(i) / float(moves)));
  touchUp(to);
}

void HeadlessDriver::keyBack() {
  record(DriverStep::Kind::KeyBack);
  engine_.director().queueKeyRelease(KeyCode::Back);
  advance(1);
}

void HeadlessDriver::background() {
  record(DriverStep::Kind::Background);
  if (app_) app_->applicationDidEnterBackground();
}

void HeadlessDriver::foreground() {
  record(DriverStep::Kind::Foreground);
  if (app_) app_->applicationWillEnterForeground();
}

Image HeadlessDriver::screenshot() const {
  const Size size = engine_.director().getVisibleSize();
  Image frame(int(size.width), int(size.height));
  // Draws without a tick, so game time stays where it is.
  engine_.director().render(frame);
  return frame;
}

bool HeadlessDriver::saveScreenshot(const std::string& path) const {
  std::string error;
  if (writePng(path, screenshot(), &error)) return true;
  log("SCREENSHOT: cannot write %s: %s", path.c_str(), error.c_str());
  return false;
}

double HeadlessDriver::now() const { return engine_.director().getTime(); }

}  // namespace eng
