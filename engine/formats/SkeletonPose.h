#pragma once
// A playing skeleton: numbered tracks of animations over shared, immutable SkeletonData.
//
// Time is in seconds and moves only by update(dt). On every update the bones start from the
// set-up pose and the tracks are applied lowest number first; a track overrides only the
// properties it keys, and before a timeline's first key its property keeps the value from
// below (set-up or a lower track). A looping track wraps at the animation's duration; a
// once-track holds its last pose. Slot colours are re-sampled the same way.
//
// Slot attachments are state rather than a function of time: they change when a track's time
// passes an attachment key (in key order, lower tracks first), through setAttachment() and
// through setToSetupPose(), and otherwise stay as they are.
//
// World transforms map each bone's own space to the skeleton's space: y up, points, origin at
// the skeleton's root (the node places that origin). See SkeletonDrawList.h for drawing.

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Math.h"
#include "engine/formats/SkeletonData.h"

namespace eng {

class SkeletonPose {
 public:
  static constexpr int kTrackCount = 16;  // tracks are numbered 0 … kTrackCount - 1

  // Starts in the set-up pose with no track playing. A null `data` counts as the empty skeleton.
  explicit SkeletonPose(std::shared_ptr<const SkeletonData> data);

  const SkeletonData& data() const { return *data_; }
  const std::shared_ptr<const SkeletonData>& sharedData() const { return data_; }

  // Plays `name` on `track` from time 0, replacing what played there, and poses the skeleton
  // at once with the animation at time 0 (time-0 attachment keys included), so attachments
  // set right after this call stay until the animation passes a later key for their slot.
  // An unknown name or track number returns false, is logged once, and changes nothing.
  bool setAnimation(int track, std::string_view name, bool loop);
  // Stops a track; the bones keep their pose until the next update(). Unknown tracks: no-op.
  void clearTrack(int track);
  void clearTracks();
  // Bones, slot colours and slot attachments back to the set-up pose at once. Tracks that
  // still play apply again at the next update().
  void setToSetupPose();
  // Shows the slot's attachment `attachment` (a key of the slot's default-skin entries); an
  // empty name shows none. An unknown slot or attachment is logged once per pair, changes
  // nothing and returns false.
  bool setAttachment(std::string_view slotName, std::string_view attachment);
  // Advances every track by dt seconds (negative or non-finite counts as 0) and poses.
  void update(float dt);

  std::vector<std::string> animationNames() const;
  std::vector<std::string> slotNames() const;
  // The keys setAttachment accepts for the slot; empty for an unknown slot.
  std::vector<std::string> attachmentNames(std::string_view slotName) const;
  // The slot's shown attachment key; "" for none or an unknown slot.
  std::string_view currentAttachment(std::string_view slotName) const;
  // The animation playing on a track; "" for none.
  std::string_view trackAnimation(int track) const;
  // Seconds into the track's animation (within [0, duration), or held at it once complete).
  float trackTime(int track) const;
  // Whether a once-animation reached its end. False for loops and empty tracks.
  bool isTrackComplete(int track) const;

  // Bone space → skeleton space. Bone indices as in data().bones.
  const std::vector<Affine>& boneWorlds() const { return world_; }
  std::optional<Affine> boneWorld(std::string_view boneName) const;
  // Per slot (indices as in data().slots): the shown attachment index (-1 none) and colour.
  int slotAttachment(int slot) const { return attachment_[size_t(slot)]; }
  const Color4& slotColor(int slot) const { return color_[size_t(slot)]; }
  const BoneLocal& boneLocal(int bone) const { return local_[size_t(bone)]; }

 private:
  struct Track {
    const AnimationData* animation = nullptr;
    bool loop = false;
    float time = 0;
  };

  const Track* track(int index) const;
  void advance(Track& track, float dt);
  void applyTimelines(const Track& track);
  // Applies attachment keys with from < time <= to (from <= time when `inclusive`).
  void fireAttachments(const AnimationData& animation, float from, float to, bool inclusive);
  void pose();
  void computeWorld();
  bool reportOnce(const std::string& message);

  std::shared_ptr<const SkeletonData> data_;
  Track tracks_[kTrackCount];
  std::vector<BoneLocal> local_;
  std::vector<Affine> world_;
  std::vector<int> attachment_;
  std::vector<Color4> color_;
  std::set<std::string> reported_;
};

}  // namespace eng
