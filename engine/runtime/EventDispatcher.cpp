/*
 * Turns touch phases and key releases into listener calls on one scene. A Began touch is offered
 * from the front-most node back, and the listeners that accept it are stored as claims under the
 * touch id; later phases go straight to those claims without searching the scene again. Handlers
 * may destroy nodes or drop all touches, so the loops recheck the life token and the generation
 * counter between handler calls.
 */
#include "engine/runtime/EventDispatcher.h"

#include <algorithm>

#include "engine/scene/Node.h"

namespace eng {
namespace {
struct Target {
  std::weak_ptr<void> life;
  Node* node;
};
// Front-most first: the reverse of draw order. Life tokens are taken before any handler runs,
// so a node destroyed by an earlier handler is skipped.
std::vector<Target> frontToBack(Node& scene) {
  std::vector<Node*> nodes;
  scene.collectListeners(nodes);
  std::vector<Target> targets;
  targets.reserve(nodes.size());
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) targets.push_back({(*it)->lifeToken(), *it});
  return targets;
}
}  // namespace

void EventDispatcher::dispatchTouch(Node& scene, TouchPhase phase, int id, Vec2 location) {
  if (phase == TouchPhase::Began) {
    Touch touch{id, location, location, location};
    touches_[id] = touch;
    claims_.erase(id);
    began(scene, touch);
    return;
  }
  auto it = touches_.find(id);
  if (it == touches_.end()) return;  // never began here, or dropped
  // A finger down at (10, 10) that moves to (15, 10) gets previousLocation (10, 10) and location
  // (15, 10); startLocation stays (10, 10).
  it->second.previousLocation = it->second.location;
  it->second.location = location;
  const Touch touch = it->second;
  // An ending touch is forgotten before its handlers run, so later phases with this id are ignored
  // until it begins again.
  if (phase != TouchPhase::Moved) touches_.erase(id);
  follow(phase, touch);
}

void EventDispatcher::began(Node& scene, const Touch& touch) {
  std::vector<Claim> taken;
  const unsigned generation = generation_;
  for (const auto& [life, node] : frontToBack(scene)) {
    for (size_t i = 0; !life.expired() && i < node->touchListeners().size(); ++i) {
      if (generation != generation_) return;  // the scene changed under us
      const TouchListener listener = node->touchListeners()[i];  // copy: the handler may change the list
      const bool took = listener.began && listener.began(touch);
      // Dropping touches during the handler discards what was taken so far, so no claim outlives
      // the scene change.
      if (generation != generation_) return;
      if (!took) continue;
      taken.push_back({life, node, i});
      if (listener.swallow) {
        claims_[touch.id] = std::move(taken);
        return;
      }
    }
  }
  if (!taken.empty()) claims_[touch.id] = std::move(taken);
}

void EventDispatcher::follow(TouchPhase phase, const Touch& touch) {
  auto it = claims_.find(touch.id);
  if (it == claims_.end()) return;
  // A copy, because a handler may drop all touches and clear claims_ under the loop.
  const std::vector<Claim> claims = it->second;
  if (phase != TouchPhase::Moved) claims_.erase(it);
  const unsigned generation = generation_;
  for (const Claim& c : claims) {
    if (generation != generation_) return;
    if (c.life.expired() || c.index >= c.node->touchListeners().size()) continue;
    const TouchListener listener = c.node->touchListeners()[c.index];
    const auto& handler = phase == TouchPhase::Moved ? listener.moved
                          : phase == TouchPhase::Ended ? listener.ended : listener.cancelled;
    if (handler) handler(touch);
  }
}

void EventDispatcher::dispatchKeyRelease(Node& scene, KeyCode key) {
  const unsigned generation = generation_;
  // A key release cannot be swallowed; it goes on to the nodes behind.
  for (const auto& [life, node] : frontToBack(scene)) {
    for (size_t i = 0; !life.expired() && i < node->keyListeners().size(); ++i) {
      if (generation != generation_) return;
      const KeyListener listener = node->keyListeners()[i];
      if (listener.released) listener.released(key);
    }
  }
}

}  // namespace eng
