#include "engine/runtime/Director.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/render/ActiveBackend.h"
#include "engine/render/DrawList.h"
#include "engine/render/Rasterizer.h"
#include "engine/scene/RenderContext.h"

namespace eng {
namespace {
// A replaced scene never runs again, so pausing it means stopping its actions and timers. That
// also ends at once what a call-back in it was part of: the rest of its sequence, the other
// timers and actions of its node that this frame would still have run.
void halt(Node& node) {
  node.stopAllActions();
  node.unscheduleAllTimers();
  for (Node* child : node.getChildren()) halt(*child);
}
}  // namespace

Director::Director(Size visibleSize) : visibleSize_(visibleSize) {}

Director::~Director() {
  // Scenes go before anything their nodes might still point at.
  running_.reset();
  outgoing_.reset();
  retired_.clear();
}

void Director::started(const Scene& scene) const { trace("scene", scene.name()); }

void Director::runWithScene(std::unique_ptr<Scene> scene) {
  if (!scene) return;
  if (running_) return replaceScene(std::move(scene), 0);
  running_ = std::move(scene);
  started(*running_);
}

void Director::replaceScene(std::unique_ptr<Scene> scene, float fadeSeconds) {
  if (!scene) return;
  if (!running_) return runWithScene(std::move(scene));
  // A fade already under way ends now; its old scene goes with the next frame.
  if (outgoing_) retired_.push_back(std::move(outgoing_));
  outgoing_ = std::move(running_);
  halt(*outgoing_);
  running_ = std::move(scene);
  fadeDuration_ = std::max(0.0f, fadeSeconds);
  fadeElapsed_ = 0;
  dispatcher_.dropTouches();
  input_.clear();
  started(*running_);
}

void Director::advanceTransition(double dt) {
  if (!outgoing_) return;
  fadeElapsed_ += dt;
  if (fadeElapsed_ >= fadeDuration_ - kTimeEpsilon) retired_.push_back(std::move(outgoing_));
}

void Director::queueTouch(TouchPhase phase, int id, Vec2 location) {
  if (!animating_ || !std::isfinite(location.x) || !std::isfinite(location.y)) return;
  input_.push_back({false, phase, id, location, {}});
}

void Director::queueKeyRelease(KeyCode key) {
  if (!animating_) return;
  input_.push_back({true, {}, 0, {}, key});
}

void Director::deliverInput() {
  while (!input_.empty()) {
    const InputEvent e = input_.front();
    input_.pop_front();
    if (!running_) continue;
    if (outgoing_) continue;  // no input reaches any scene during a fade
    if (e.key) dispatcher_.dispatchKeyRelease(*running_, e.code);
    else dispatcher_.dispatchTouch(*running_, e.phase, e.id, e.location);
  }
}

void Director::runSceneWork(std::vector<Node::Work>& work, double dt) {
  const Scene* scene = running_.get();
  for (auto& w : work) {
    if (running_.get() != scene) return;  // replaced mid-frame: the old scene is paused at once
    Node::advanceTimers(w, dt);
  }
  for (auto& w : work) {
    if (running_.get() != scene) return;
    Node::advanceActions(w, dt);
  }
}

void Director::tick(double dt) {
  time_ += dt;
  ++frames_;
  retired_.clear();
  if (!animating_) return;
  advanceTransition(dt);
  if (!running_) return;

  // Work is what exists before this frame's input; anything made during the frame waits.
  std::vector<Node::Work> work;
  running_->collectWork(work);
  const Scene* scene = running_.get();
  deliverInput();
  if (running_.get() != scene) return;
  runSceneWork(work, dt);
}

// The scene records the frame, then it is drawn in one go (by the software rasterizer in bands,
// on the drawing threads, or by the GPU).
void Director::record(DrawList& list, Image& target, int width, int height) const {
  list.setFrame(frames_ + 1);
  list.clear({0, 0, 0, 1});
  const Scene* shown = running_.get();
  float black = 0;  // opacity of the fade overlay
  if (outgoing_ && fadeDuration_ > 0) {
    const double half = fadeDuration_ / 2;
    if (fadeElapsed_ < half) {
      shown = outgoing_.get();
      black = float(fadeElapsed_ / half);
    } else {
      black = float(1 - (fadeElapsed_ - half) / half);
    }
  }
  if (shown) {
    RenderContext context{target, {}, &list};
    shown->visit(context, flipY(float(height)));
  }
  if (black > 0) list.fill({0, 0, width, height}, {0, 0, 0, std::clamp(black, 0.0f, 1.0f)});
}

void Director::render(Image& target, ClearedRows* cleared) const {
  static thread_local DrawList list;
  list.reset();
  DrawBackend* backend = activeBackend();
  if (!backend) {
    record(list, target, target.width, target.height);
    drawList(target, list, cleared);
  } else {
    // The picture is a target of its own for the back end; it is made afresh for each frame
    // by most callers, so its copy goes at once.
    list.setTarget(&target);
    record(list, target, target.width, target.height);
    backend->execute(list);
    backend->readBack(target);
    backend->forget(target);
  }
  list.reset();
}

void Director::present(int width, int height) const {
  DrawBackend* backend = activeBackend();
  if (!backend) return;
  static thread_local DrawList list;
  static Image none;  // nodes draw through the list only
  list.reset();
  record(list, none, width, height);
  backend->execute(list);
  list.reset();
}

}  // namespace eng
