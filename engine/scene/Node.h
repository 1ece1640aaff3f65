#pragma once
// The scene graph's node: a transform, a content rectangle, children it owns, the actions and
// timers that run on it and the input listeners it carries.
//
// Units: points, origin bottom-left, y up; rotation in degrees clockwise; opacity 0–255 (not
// passed on to children). A node's position is in its parent's space, whose origin is the
// lower-left corner of the parent's content rectangle.
//
// Ownership: a parent owns its children. addChild() takes the node and hands back a plain
// pointer for the caller to keep. Destroying a node stops its actions and timers first, so a
// call-back never runs on a dead node.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/runtime/Input.h"

namespace eng {

class Action;
struct RenderContext;

constexpr int kNoTag = -1;

class Node {
 public:
  Node();
  virtual ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  static std::unique_ptr<Node> create() { return std::make_unique<Node>(); }

  // --- transform -------------------------------------------------------------------------
  void setPosition(Vec2 p);
  void setPosition(float x, float y) { setPosition({x, y}); }
  void setPositionX(float x) { setPosition({x, position_.y}); }
  void setPositionY(float y) { setPosition({position_.x, y}); }
  Vec2 getPosition() const { return position_; }
  void move(Vec2 delta) { setPosition(position_ + delta); }

  // Anchor as a fraction of the content size: (0, 0) lower-left, (0.5, 0.5) centre.
  void setAnchorPoint(Vec2 a);
  Vec2 getAnchorPoint() const { return anchor_; }
  void setContentSize(Size s);
  Size getContentSize() const { return contentSize_; }

  void setScale(float s) { setScale(s, s); }
  void setScale(float sx, float sy);
  void setScaleX(float sx) { setScale(sx, scaleY_); }
  void setScaleY(float sy) { setScale(scaleX_, sy); }
  float getScaleX() const { return scaleX_; }
  float getScaleY() const { return scaleY_; }
  // The uniform scale; meaningful when x and y agree (returns x otherwise).
  float getScale() const { return scaleX_; }

  void setRotation(float degrees);
  void rotate(float degrees) { setRotation(rotation_ + degrees); }
  float getRotation() const { return rotation_; }

  void setOpacity(int opacity);  // clamped to 0–255
  int getOpacity() const { return opacity_; }
  void setVisible(bool v) { visible_ = v; }
  bool isVisible() const { return visible_; }

  void setTag(int tag) { tag_ = tag; }
  int getTag() const { return tag_; }
  int getLocalZOrder() const { return z_; }

  // --- tree -------------------------------------------------------------------------------
  // Adds a child at z-order `z`; equal z draws in order of adding, negative z before this node.
  template <class T>
  T* addChild(std::unique_ptr<T> child, int z = 0, int tag = kNoTag) {
    T* raw = child.get();
    adopt(std::unique_ptr<Node>(std::move(child)), z, tag);
    return raw;
  }
  // Gives the child a new z-order and a new arrival stamp (it draws last among equal z).
  void reorderChild(Node* child, int z);
  // Destroys this node and its subtree. Safe from inside this node's own call-backs.
  void removeFromParent();
  // Takes this node out of its parent without destroying it.
  std::unique_ptr<Node> detachFromParent();
  void removeChild(Node* child);
  void removeAllChildren();

  Node* getParent() const { return parent_; }
  Node* getChildByTag(int tag) const;
  // Children in draw order (z, then arrival).
  const std::vector<Node*>& getChildren() const;
  size_t getChildrenCount() const { return children_.size(); }

  // --- geometry -------------------------------------------------------------------------
  // Local points to the parent's space: translate(position) · rotate · scale · translate(−anchor).
  const Affine& nodeToParentTransform() const;
  Affine nodeToWorldTransform() const;
  Affine worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }
  Vec2 convertToNodeSpace(Vec2 world) const { return worldToNodeTransform().apply(world); }
  Vec2 convertToWorldSpace(Vec2 local) const { return nodeToWorldTransform().apply(local); }
  // The content rectangle through this node's own transform, in the parent's space.
  Rect getBoundingBox() const;

  // --- actions ----------------------------------------------------------------------------
  // Starts `action` on this node; it reads its start values now. Actions started during a
  // frame first advance on the next frame. Returns the action (owned by the node).
  Action* runAction(std::unique_ptr<Action> action);
  // Stops every action; their pending call-backs never run.
  void stopAllActions();
  void stopAction(Action* action);
  size_t getNumberOfRunningActions() const;

  // --- timers -----------------------------------------------------------------------------
  using TimerCallback = std::function<void(float dt)>;
  // Repeating timer: fires every `interval` seconds of game time (0 = every frame), catching
  // up without drift. Re-scheduling a key replaces its timer.
  void schedule(const std::string& key, TimerCallback callback, float interval);
  // One-shot timer after `delay` seconds; 0 means the next frame.
  void scheduleOnce(const std::string& key, TimerCallback callback, float delay);
  void unschedule(const std::string& key);
  void unscheduleAllTimers();
  bool isScheduled(const std::string& key) const;

  // --- input ------------------------------------------------------------------------------
  // Listeners run at this node's scene-graph priority (front-most node first).
  void addTouchListener(TouchListener listener);
  void addKeyListener(KeyListener listener);
  void removeAllListeners();

  // --- drawing ----------------------------------------------------------------------------
  // Draws this node and its subtree; `parentToTarget` maps the parent's space to target pixels.
  virtual void visit(RenderContext& context, const Affine& parentToTarget) const;
  // Draws this node alone; `nodeToTarget` maps local points to target pixels.
  virtual void draw(RenderContext& context, const Affine& nodeToTarget) const {}

  // --- engine internals -------------------------------------------------------------------
  // A token that expires when the node is destroyed; the frame loop and the input dispatch
  // hold these so that call-backs may destroy nodes mid-iteration.
  std::weak_ptr<void> lifeToken() const { return life_; }
  struct TimerEntry;
  struct Work;  // what a node has to do in one frame
  void collectWork(std::vector<Work>& out);
  // Runs the due timers / advances the actions of a snapshot, skipping what was stopped.
  static void advanceTimers(Work& work, double dt);
  static void advanceActions(Work& work, double dt);
  void collectListeners(std::vector<Node*>& out);  // in draw order
  std::vector<TouchListener>& touchListeners() { return touchListeners_; }
  std::vector<KeyListener>& keyListeners() { return keyListeners_; }

 protected:
  // Called when a subclass changes the content size on its own (e.g. a new picture).
  void contentChanged() { transformDirty_ = true; }

 private:
  void adopt(std::unique_ptr<Node> child, int z, int tag);
  void sortChildren() const;
  void dirty() { transformDirty_ = true; }

  Vec2 position_;
  Vec2 anchor_;
  Size contentSize_;
  float scaleX_ = 1, scaleY_ = 1;
  float rotation_ = 0;
  int opacity_ = 255;
  bool visible_ = true;
  int tag_ = kNoTag;
  int z_ = 0;
  uint64_t arrival_ = 0;

  Node* parent_ = nullptr;
  std::vector<std::unique_ptr<Node>> children_;
  mutable std::vector<Node*> drawOrder_;
  mutable bool orderDirty_ = false;
  mutable Affine transform_;
  mutable bool transformDirty_ = true;

  std::vector<std::shared_ptr<Action>> actions_;
  std::vector<std::shared_ptr<TimerEntry>> timers_;
  std::vector<TouchListener> touchListeners_;
  std::vector<KeyListener> keyListeners_;
  std::shared_ptr<char> life_;
};

// A node's per-frame work, snapshotted before the frame runs: the items that existed when the
// frame began. Items stopped meanwhile are skipped.
struct Node::Work {
  std::weak_ptr<void> life;
  Node* node;
  std::vector<std::shared_ptr<TimerEntry>> timers;
  std::vector<std::shared_ptr<Action>> actions;
};

}  // namespace eng
