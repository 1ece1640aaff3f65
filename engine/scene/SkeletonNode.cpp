#include "engine/scene/SkeletonNode.h"

namespace eng {

class SkeletonPose {};

SkeletonNode::SkeletonNode() = default;
SkeletonNode::~SkeletonNode() = default;

std::unique_ptr<SkeletonNode> SkeletonNode::create(Engine&, std::string_view, std::string_view, float) {
  return std::unique_ptr<SkeletonNode>(new SkeletonNode());
}

bool SkeletonNode::setAnimation(int, const std::string&, bool) { return false; }
void SkeletonNode::clearTrack(int) {}
void SkeletonNode::setToSetupPose() {}
bool SkeletonNode::setAttachment(const std::string&, const std::string&) { return false; }
std::vector<std::string> SkeletonNode::animationNames() const { return {}; }
std::vector<std::string> SkeletonNode::slotNames() const { return {}; }
std::string SkeletonNode::currentAnimation(int) const { return {}; }
std::string SkeletonNode::attachmentOf(const std::string&) const { return {}; }
bool SkeletonNode::isEmpty() const { return true; }
void SkeletonNode::draw(RenderContext&, const Affine&) const {}
void SkeletonNode::advance(float) {}

}  // namespace eng
