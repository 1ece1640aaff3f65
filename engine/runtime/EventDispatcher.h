#pragma once
// Delivers touches and key releases to the listeners of one scene, front-most node first.
//
// A touch is offered to each listener in turn until a swallowing one takes it; every listener
// that took it gets its moved/ended/cancelled. Listeners may add, remove or destroy anything
// (their own node, the scene) while being called.

#include <map>
#include <memory>
#include <vector>

#include "engine/runtime/Input.h"

namespace eng {

class Node;

class EventDispatcher {
 public:
  void dispatchTouch(Node& scene, TouchPhase phase, int id, Vec2 location);
  void dispatchKeyRelease(Node& scene, KeyCode key);
  // Forgets every touch in progress (the scene changed): no moved or ended will follow.
  void dropTouches() {
    claims_.clear();
    touches_.clear();
    ++generation_;
  }

 private:
  struct Claim {
    std::weak_ptr<void> life;
    Node* node;
    size_t index;
  };
  void began(Node& scene, const Touch& touch);
  void follow(TouchPhase phase, const Touch& touch);

  std::map<int, std::vector<Claim>> claims_;
  std::map<int, Touch> touches_;
  unsigned generation_ = 0;  // bumped on every drop, so a dispatch in progress stops
};

}  // namespace eng
