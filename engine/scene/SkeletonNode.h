#pragma once
// A skeletal character from a skeleton JSON file and its text atlas. The node's origin is the
// skeleton's root (e.g. at the feet); it advances its animations every frame by itself.
// Unknown animation, slot or attachment names are logged once and change nothing.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Node.h"

namespace eng {

class Engine;
class SkeletonPose;
struct SkeletonDrawItem;

class SkeletonNode : public Node {
 public:
  // Files that cannot be read give an empty skeleton (logged) that shows nothing.
  static std::unique_ptr<SkeletonNode> create(Engine& engine, std::string_view json, std::string_view atlas,
                                              float scale = 1);
  ~SkeletonNode() override;

  // Plays `name` on `track` (0 upwards), looping or once; a once-animation holds its last pose.
  bool setAnimation(int track, const std::string& name, bool loop);
  void clearTrack(int track);
  // Bones and slot attachments back to the set-up pose.
  void setToSetupPose();
  // Shows `attachment` in `slot`; an empty name hides the slot's attachment.
  bool setAttachment(const std::string& slot, const std::string& attachment);

  std::vector<std::string> animationNames() const;
  std::vector<std::string> slotNames() const;
  std::string currentAnimation(int track) const;  // "" when the track is empty
  std::string attachmentOf(const std::string& slot) const;  // "" when none
  bool isEmpty() const;
  const SkeletonPose& pose() const;

  void draw(RenderContext& context, const Affine& nodeToTarget) const override;

 private:
  SkeletonNode();
  void advance(float dt);
  std::unique_ptr<SkeletonPose> pose_;
  mutable std::vector<SkeletonDrawItem> drawList_;  // kept between frames to spare allocations
};

}  // namespace eng
