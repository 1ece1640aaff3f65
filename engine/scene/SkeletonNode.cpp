/*
 * Shows an animated skeleton by pairing a pose with a scheduled update. Creation loads the data
 * and builds the pose, the callback moves that pose on by dt, and drawing turns its current state
 * into image draws without changing it. The animation, slot and attachment calls go straight to
 * the same pose.
 */
#include "engine/scene/SkeletonNode.h"

#include "engine/formats/SkeletonData.h"
#include "engine/formats/SkeletonDrawList.h"
#include "engine/formats/SkeletonPose.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/RenderContext.h"

namespace eng {

SkeletonNode::SkeletonNode() = default;
// Defined here because destroying pose_ needs the complete SkeletonPose type, which the header
// only forward-declares.
SkeletonNode::~SkeletonNode() = default;

std::unique_ptr<SkeletonNode> SkeletonNode::create(Engine& engine, std::string_view json, std::string_view atlas,
                                                   float scale) {
  // The constructor is private, so std::make_unique cannot reach it. It leaves pose_ null, and the
  // methods below dereference pose_ unchecked, so the pose must be set before the node is handed
  // out.
  auto node = std::unique_ptr<SkeletonNode>(new SkeletonNode());
  node->pose_ = std::make_unique<SkeletonPose>(SkeletonData::load(engine.assets(), json, atlas, scale));
  // The root sits at the node's origin; anchor and content size stay 0 so positions place it.
  node->schedule("skeleton", [raw = node.get()](float dt) { raw->advance(dt); }, 0);
  // Returning moves only the unique_ptr; the node keeps its address, so the raw pointer held by
  // the callback still points at it.
  return node;
}

bool SkeletonNode::setAnimation(int track, const std::string& name, bool loop) {
  return pose_->setAnimation(track, name, loop);
}
void SkeletonNode::clearTrack(int track) { pose_->clearTrack(track); }
void SkeletonNode::setToSetupPose() { pose_->setToSetupPose(); }
bool SkeletonNode::setAttachment(const std::string& slot, const std::string& attachment) {
  return pose_->setAttachment(slot, attachment);
}

std::vector<std::string> SkeletonNode::animationNames() const { return pose_->animationNames(); }
std::vector<std::string> SkeletonNode::slotNames() const { return pose_->slotNames(); }
std::string SkeletonNode::currentAnimation(int track) const { return std::string(pose_->trackAnimation(track)); }
std::string SkeletonNode::attachmentOf(const std::string& slot) const {
  return std::string(pose_->currentAttachment(slot));
}
bool SkeletonNode::isEmpty() const { return pose_->data().empty(); }
const SkeletonPose& SkeletonNode::pose() const { return *pose_; }

void SkeletonNode::advance(float dt) { pose_->update(dt); }

void SkeletonNode::draw(RenderContext& context, const Affine& nodeToTarget) const {
  if (getOpacity() == 0) return;
  buildDrawList(*pose_, drawList_);
  const float opacity = float(getOpacity()) / 255.0f;
  for (const SkeletonDrawItem& item : drawList_) {
    ImageDraw d = toImageDraw(item, nodeToTarget, opacity);
    d.clip = context.clip;
    context.draw(d);
  }
}

}  // namespace eng
