/*
 * Keeps a tree of owned nodes and supplies what a frame needs from it: transforms, draw order, due
 * timers and actions, and listeners. Transforms and draw order are cached behind dirty flags and
 * rebuilt when next read. For a frame, collectWork() first snapshots the timers and actions of the
 * subtree; advanceTimers() and advanceActions() then run those snapshots, so call-backs can change
 * the tree or destroy nodes meanwhile. visit() and collectListeners() walk siblings in the same
 * order, which keeps input priority in line with what is drawn on top.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <atomic>

#include "engine/actions/Action.h"
#include "engine/scene/RenderContext.h"

namespace eng {
namespace {
// Arrival stamps only need to grow; one counter for the process keeps them unique.
std::atomic<uint64_t> g_arrival{0};
}  // namespace

// One scheduled call-back with its own clock. The node and the frame snapshots share it, so
// `stopped` is what keeps an entry removed from the node from firing out of a snapshot.
struct Node::TimerEntry {
  std::string key;
  TimerCallback callback;
  double interval = 0;
  double delay = 0;  // time until the first firing
  double elapsed = 0;
  bool repeat = false;
  bool first = true;
  bool stopped = false;

  void advance(double dt) {
    elapsed += dt;
    const double due = first ? delay : interval;
    // The tolerance lets a timer fire on the frame where rounding leaves elapsed a hair short of
    // due.
    if (elapsed < due - kTimeEpsilon) return;
    if (!repeat) {
      // Marked before the call, so isScheduled() no longer counts this entry inside the call-back.
      stopped = true;
      auto fn = callback;  // the entry may be dropped by the call-back
      fn(float(elapsed));
      return;
    }
    if (interval <= kTimeEpsilon) {  // every frame: once, with the time since the last call
      const double since = elapsed;
      elapsed = 0;
      first = false;
      auto fn = callback;
      fn(float(since));
      return;
    }
    // Catch up: fire once per whole interval passed, keeping the remainder.
    int guard = 0;
    double due_now = due;
    // With interval 0.1 and 0.35 s elapsed this fires three times, passing 0.1 each time, and
    // keeps 0.05. A call-back that unschedules its own timer ends the loop through `stopped`;
    // after 1000 firings the rest waits for the next frame.
    while (!stopped && elapsed >= due_now - kTimeEpsilon && guard++ < 1000) {
      elapsed -= due_now;
      if (elapsed < 0) elapsed = 0;
      first = false;
      auto fn = callback;
      fn(float(due_now));
      due_now = interval;
    }
  }
};

Node::Node() : anchor_(0, 0), arrival_(++g_arrival), life_(std::make_shared<char>()) {}

Node::~Node() {
  // Actions and timers end before anything else goes, so no call-back sees a dead node.
  life_.reset();
  for (auto& a : actions_) a->stop();
  actions_.clear();
  for (auto& t : timers_) t->stopped = true;
  timers_.clear();
  children_.clear();
}

// ---- transform ----

void Node::setPosition(Vec2 p) {
  if (p == position_) return;
  position_ = p;
  dirty();
}
void Node::setAnchorPoint(Vec2 a) {
  anchor_ = a;
  dirty();
}
void Node::setContentSize(Size s) {
  contentSize_ = s;
  dirty();
}
void Node::setScale(float sx, float sy) {
  scaleX_ = sx;
  scaleY_ = sy;
  dirty();
}
void Node::setRotation(float degrees) {
  rotation_ = degrees;
  dirty();
}
void Node::setOpacity(int opacity) { opacity_ = std::clamp(opacity, 0, 255); }

const Affine& Node::nodeToParentTransform() const {
  if (transformDirty_) {
    // Applied right to left: the anchor point moves to the origin, then scale, rotation and
    // position follow. Content 100 x 50 with anchor (0.5, 0.5) at position (200, 100), unscaled
    // and unrotated, puts local (0, 0) at (150, 75).
    const Affine anchor = Affine::translation(-anchor_.x * contentSize_.width, -anchor_.y * contentSize_.height);
    transform_ = Affine::translation(position_.x, position_.y) * Affine::rotation(rotation_) *
                 Affine::scaling(scaleX_, scaleY_) * anchor;
    transformDirty_ = false;
  }
  return transform_;
}

Affine Node::nodeToWorldTransform() const {
  Affine t = nodeToParentTransform();
  for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform() * t;
  return t;
}

Rect Node::getBoundingBox() const {
  return nodeToParentTransform().applyToRect({0, 0, contentSize_.width, contentSize_.height});
}

// ---- tree ----

void Node::adopt(std::unique_ptr<Node> child, int z, int tag) {
  if (!child || child.get() == this) return;
  if (child->parent_) {  // a node has one parent: take it from the old one first
    child = child->detachFromParent();
  }
  child->parent_ = this;
  child->z_ = z;
  if (tag != kNoTag) child->tag_ = tag;
  // Stamped on adding, not just on construction, so equal z draws in the order the children were
  // added.
  child->arrival_ = ++g_arrival;
  children_.push_back(std::move(child));
  orderDirty_ = true;
}

void Node::reorderChild(Node* child, int z) {
  if (!child || child->parent_ != this) return;
  child->z_ = z;
  child->arrival_ = ++g_arrival;
  orderDirty_ = true;
}

std::unique_ptr<Node> Node::detachFromParent() {
  if (!parent_) return nullptr;
  Node* parent = parent_;
  auto& siblings = parent->children_;
  auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& c) { return c.get() == this; });
  if (it == siblings.end()) return nullptr;
  // Ownership is moved out before the erase; otherwise erasing the slot would destroy this node.
  std::unique_ptr<Node> self = std::move(*it);
  siblings.erase(it);
  // The parent's drawOrder_ may still hold this raw pointer until the flag makes sortChildren()
  // rebuild it.
  parent->orderDirty_ = true;
  parent_ = nullptr;
  return self;
}

void Node::removeFromParent() {
  // Destroyed when `self` goes out of scope, after the parent no longer lists it.
  std::unique_ptr<Node> self = detachFromParent();
}

void Node::removeChild(Node* child) {
  if (child && child->parent_ == this) child->removeFromParent();
}

void Node::removeAllChildren() {
  // The children are destroyed at the end of this method, when this node's lists are already
  // empty.
  auto doomed = std::move(children_);
  children_.clear();
  drawOrder_.clear();
  orderDirty_ = false;
  for (auto& c : doomed) c->parent_ = nullptr;
}

Node* Node::getChildByTag(int tag) const {
  for (const auto& c : children_)
    if (c->tag_ == tag) return c.get();
  return nullptr;
}

void Node::sortChildren() const {
  if (!orderDirty_ && drawOrder_.size() == children_.size()) return;
  drawOrder_.clear();
  for (const auto& c : children_) drawOrder_.push_back(c.get());
  // Children with (z, arrival) of (0, 7), (-1, 9) and (0, 3) come out as (-1, 9), (0, 3), (0, 7).
  std::sort(drawOrder_.begin(), drawOrder_.end(), [](const Node* a, const Node* b) {
    return a->z_ != b->z_ ? a->z_ < b->z_ : a->arrival_ < b->arrival_;
  });
  orderDirty_ = false;
}

const std::vector<Node*>& Node::getChildren() const {
  sortChildren();
  return drawOrder_;
}

// ---- actions ----

Action* Node::runAction(std::unique_ptr<Action> action) {
  if (!action) return nullptr;
  // Shared, so a frame snapshot keeps the action alive even if the node drops it while it is
  // running.
  std::shared_ptr<Action> shared(std::move(action));
  shared->start(this);
  actions_.push_back(shared);
  return shared.get();
}

void Node::stopAllActions() {
  auto doomed = std::move(actions_);
  actions_.clear();
  for (auto& a : doomed) a->stop();
}

void Node::stopAction(Action* action) {
  auto it = std::find_if(actions_.begin(), actions_.end(), [action](const auto& a) { return a.get() == action; });
  if (it == actions_.end()) return;
  auto doomed = *it;
  actions_.erase(it);
  doomed->stop();
}

// Finished actions stay listed until the next collectWork(), so they are filtered out here.
size_t Node::getNumberOfRunningActions() const {
  return size_t(std::count_if(actions_.begin(), actions_.end(),
                              [](const auto& a) { return !a->isDone() && !a->isStopped(); }));
}

// ---- timers ----

void Node::schedule(const std::string& key, TimerCallback callback, float interval) {
  unschedule(key);
  auto t = std::make_shared<TimerEntry>();
  t->key = key;
  t->callback = std::move(callback);
  t->interval = interval > 0 ? interval : 0;
  // The first firing comes after a full interval, not at once.
  t->delay = t->interval;
  t->repeat = true;
  timers_.push_back(std::move(t));
}

void Node::scheduleOnce(const std::string& key, TimerCallback callback, float delay) {
  unschedule(key);
  auto t = std::make_shared<TimerEntry>();
  t->key = key;
  t->callback = std::move(callback);
  t->delay = delay > 0 ? delay : 0;
  timers_.push_back(std::move(t));
}

void Node::unschedule(const std::string& key) {
  for (auto it = timers_.begin(); it != timers_.end();) {
    if ((*it)->key == key) {
      (*it)->stopped = true;
      it = timers_.erase(it);
    } else {
      ++it;
    }
  }
}

void Node::unscheduleAllTimers() {
  for (auto& t : timers_) t->stopped = true;
  timers_.clear();
}

bool Node::isScheduled(const std::string& key) const {
  return std::any_of(timers_.begin(), timers_.end(), [&](const auto& t) { return t->key == key && !t->stopped; });
}

// ---- input ----

void Node::addTouchListener(TouchListener listener) { touchListeners_.push_back(std::move(listener)); }
void Node::addKeyListener(KeyListener listener) { keyListeners_.push_back(std::move(listener)); }
void Node::removeAllListeners() {
  // A dispatch in progress rereads the list size for each listener, so clearing ends this node's
  // turn.
  touchListeners_.clear();
  keyListeners_.clear();
}

// ---- frame work ----

void Node::collectWork(std::vector<Work>& out) {
  // Finished one-shot timers and finished actions are dropped here, between frames.
  std::erase_if(timers_, [](const auto& t) { return t->stopped; });
  std::erase_if(actions_, [](const auto& a) { return a->isDone() || a->isStopped(); });
  // Copies the shared pointers, so timers and actions added while the frame runs wait for the next
  // snapshot. Idle nodes add no entry.
  if (!timers_.empty() || !actions_.empty()) out.push_back(Work{life_, this, timers_, actions_});
  for (Node* c : getChildren()) c->collectWork(out);
}

void Node::collectListeners(std::vector<Node*>& out) {
  sortChildren();
  const auto order = drawOrder_;  // copy: we only read, but keep the walk independent
  size_t i = 0;
  // Children with negative z draw beneath this node, so they are listed before it; the dispatcher
  // walks the list backwards and reaches them after it.
  for (; i < order.size() && order[i]->z_ < 0; ++i) order[i]->collectListeners(out);
  if (!touchListeners_.empty() || !keyListeners_.empty()) out.push_back(this);
  for (; i < order.size(); ++i) order[i]->collectListeners(out);
}

void Node::advanceTimers(Work& work, double dt) {
  for (auto& t : work.timers) {
    // An earlier call-back may have destroyed the node; its remaining timers must not fire.
    if (work.life.expired()) return;
    if (!t->stopped) t->advance(dt);
  }
}

void Node::advanceActions(Work& work, double dt) {
  for (auto& a : work.actions) {
    if (work.life.expired()) return;
    if (!a->isStopped() && !a->isDone()) a->step(dt);
  }
}

void Node::visit(RenderContext& context, const Affine& parentToTarget) const {
  // Returning here hides the whole subtree, not just this node.
  if (!visible_) return;
  const Affine toTarget = parentToTarget * nodeToParentTransform();
  const auto& order = getChildren();
  size_t i = 0;
  for (; i < order.size() && order[i]->z_ < 0; ++i) order[i]->visit(context, toTarget);
  draw(context, toTarget);
  for (; i < order.size(); ++i) order[i]->visit(context, toTarget);
}

}  // namespace eng
