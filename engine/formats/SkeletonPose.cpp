/*
 * Plays animations over shared SkeletonData and keeps the resulting bone transforms, slot colours
 * and shown attachments. update first advances the tracks, firing the attachment keys they pass,
 * then pose() rebuilds bones and colours from the set-up values, applies the tracks in ascending
 * order and has computeWorld chain the bones. Attachments are left out of that rebuild, so they
 * persist between updates. The per-bone and per-slot vectors share their indices with the data's
 * bones and slots.
 */
#include "engine/formats/SkeletonPose.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/formats/BoneTransform.h"

namespace eng {

SkeletonPose::SkeletonPose(std::shared_ptr<const SkeletonData> data)
    : data_(data ? std::move(data) : std::make_shared<const SkeletonData>()) {
  // Sized before the first pose because computeWorld writes by index and does not grow the vector.
  world_.resize(data_->bones.size());
  setToSetupPose();
}

// The result is false whether or not the line is logged, so callers can fail with a single return.
// The whole message text is the key for repeats.
bool SkeletonPose::reportOnce(const std::string& message) {
  if (reported_.insert(message).second) log("SKELETON: %s: %s", data_->name.c_str(), message.c_str());
  return false;
}

bool SkeletonPose::setAnimation(int track, std::string_view name, bool loop) {
  if (track < 0 || track >= kTrackCount) return reportOnce("no track " + std::to_string(track));
  const AnimationData* animation = data_->findAnimation(name);
  if (!animation) return reportOnce("no animation '" + std::string(name) + "'");
  // The track keeps a raw pointer into data_->animations, which holds because data_ is const and
  // owned by this pose for its lifetime.
  tracks_[track] = {animation, loop, 0};
  // With from = to = 0 this fires just the keys at time 0. advance leaves out its starting time,
  // so without this call they would be missed on the first pass.
  fireAttachments(*animation, 0, 0, true);
  pose();
  return true;
}

void SkeletonPose::clearTrack(int track) {
  if (track >= 0 && track < kTrackCount) tracks_[track] = {};
}

void SkeletonPose::clearTracks() {
  for (Track& t : tracks_) t = {};
}

void SkeletonPose::setToSetupPose() {
  local_.clear();
  attachment_.clear();
  color_.clear();
  for (const BoneData& bone : data_->bones) local_.push_back(bone.setup);
  for (const SlotData& slot : data_->slots) {
    attachment_.push_back(slot.setupAttachment);
    color_.push_back(slot.color);
  }
  computeWorld();
}

bool SkeletonPose::setAttachment(std::string_view slotName, std::string_view attachment) {
  const int slot = data_->findSlot(slotName);
  if (slot < 0) return reportOnce("no slot '" + std::string(slotName) + "'");
  // Here -1 can mean "show none" or "not found"; the next test tells them apart by the empty name.
  const int index = attachment.empty() ? -1 : data_->slots[size_t(slot)].findAttachment(attachment);
  if (!attachment.empty() && index < 0)
    return reportOnce("slot '" + std::string(slotName) + "' has no attachment '" + std::string(attachment) + "'");
  attachment_[size_t(slot)] = index;
  return true;
}

void SkeletonPose::update(float dt) {
  if (!std::isfinite(dt) || dt < 0) dt = 0;
  // Tracks fire in ascending order, so when two of them key the same slot in one update, the
  // higher track wins.
  for (Track& t : tracks_)
    if (t.animation) advance(t, dt);
  pose();
}

void SkeletonPose::advance(Track& t, float dt) {
  const AnimationData& animation = *t.animation;
  const float duration = animation.duration, from = t.time;
  // A loop of zero length is handled as a once-track, which keeps the zero away from fmod.
  if (!t.loop || duration <= 0) {
    // Once the end is reached, from equals the new time and the fired range is empty, so a
    // finished track does not fire its last keys again.
    t.time = std::min(from + dt, duration);
    fireAttachments(animation, from, t.time, false);
    return;
  }
  const float to = from + dt;
  if (to < duration) {
    t.time = to;
    fireAttachments(animation, from, to, false);
    return;
  }
  // Wrapping fires two ranges: with duration 1, from 0.9 and dt 0.2, first (0.9, 1] and then [0,
  // 0.1]. The second includes 0 so that time-0 keys fire on the new cycle.
  fireAttachments(animation, from, duration, false);  // the rest of this cycle
  t.time = std::fmod(to, duration);
  fireAttachments(animation, 0, t.time, true);  // and the start of the one now playing
}

void SkeletonPose::fireAttachments(const AnimationData& animation, float from, float to, bool inclusive) {
  for (const AttachmentTimeline& timeline : animation.attachmentKeys)
    for (size_t k = 0; k < timeline.times.size(); ++k) {
      const float t = timeline.times[k];
      // The open lower end keeps a key from firing twice when one update ends on it and the next
      // starts there. Keys are written in order, so the last one in range stays.
      if ((t > from || (inclusive && t == from)) && t <= to) attachment_[size_t(timeline.slot)] = timeline.attachments[k];
    }
}

void SkeletonPose::pose() {
  // Starting over from set-up drops what a cleared track or an earlier frame left behind.
  for (size_t i = 0; i < local_.size(); ++i) local_[i] = data_->bones[i].setup;
  for (size_t i = 0; i < color_.size(); ++i) color_[i] = data_->slots[i].color;
  for (const Track& t : tracks_)
    if (t.animation) applyTimelines(t);
  computeWorld();
}

void SkeletonPose::applyTimelines(const Track& track) {
  using Channel = CurveTimeline::Channel;
  float v[4];
  for (const CurveTimeline& timeline : track.animation->curves) {
    // Before the first key nothing is written, which leaves the set-up or lower track's value in
    // place.
    if (!timeline.sample(track.time, v)) continue;
    const size_t target = size_t(timeline.target);
    for (uint8_t c = 0; c < timeline.channelCount; ++c) {
      if (timeline.slotTimeline) {
        Color4& color = color_[target];
        // Relies on R, G, B and A being consecutive in Channel: G minus R gives 1, the green
        // pointer.
        float* channel[4] = {&color.r, &color.g, &color.b, &color.a};
        *channel[int(timeline.channels[c]) - int(Channel::R)] = std::clamp(v[c], 0.0f, 1.0f);
        continue;
      }
      // Keys combine with the set-up value, not the current one, so a higher track replaces a
      // lower one. With set-up rotation 10, track 0 at 20 and track 1 at 5, the bone ends at 15,
      // not 35.
      const BoneLocal& setup = data_->bones[target].setup;
      BoneLocal& bone = local_[target];
      switch (timeline.channels[c]) {
        case Channel::Rotate: bone.rotation = setup.rotation + v[c]; break;
        case Channel::X: bone.x = setup.x + v[c]; break;
        case Channel::Y: bone.y = setup.y + v[c]; break;
        case Channel::ScaleX: bone.scaleX = setup.scaleX * v[c]; break;
        case Channel::ScaleY: bone.scaleY = setup.scaleY * v[c]; break;
        case Channel::ShearX: bone.shearX = setup.shearX + v[c]; break;
        case Channel::ShearY: bone.shearY = setup.shearY + v[c]; break;
        default: break;
      }
    }
  }
}

void SkeletonPose::computeWorld() {
  for (size_t i = 0; i < data_->bones.size(); ++i) {
    const BoneData& bone = data_->bones[i];
    // Needs parents listed before their children; otherwise this would read the parent's transform
    // from the previous pose.
    const Affine parent = bone.parent < 0 ? Affine::identity() : world_[size_t(bone.parent)];
    world_[i] = boneWorldMatrix(parent, local_[i], bone.inherit);
  }
}

const SkeletonPose::Track* SkeletonPose::track(int index) const {
  return index >= 0 && index < kTrackCount && tracks_[index].animation ? &tracks_[index] : nullptr;
}

std::vector<std::string> SkeletonPose::animationNames() const {
  std::vector<std::string> names;
  for (const AnimationData& a : data_->animations) names.push_back(a.name);
  return names;
}

std::vector<std::string> SkeletonPose::slotNames() const {
  std::vector<std::string> names;
  for (const SlotData& s : data_->slots) names.push_back(s.name);
  return names;
}

std::vector<std::string> SkeletonPose::attachmentNames(std::string_view slotName) const {
  std::vector<std::string> names;
  const int slot = data_->findSlot(slotName);
  if (slot >= 0)
    for (const AttachmentData& a : data_->slots[size_t(slot)].attachments) names.push_back(a.key);
  return names;
}

std::string_view SkeletonPose::currentAttachment(std::string_view slotName) const {
  const int slot = data_->findSlot(slotName);
  if (slot < 0 || attachment_[size_t(slot)] < 0) return {};
  // The view points into the shared data, so it is valid only as long as that data lives.
  return data_->slots[size_t(slot)].attachments[size_t(attachment_[size_t(slot)])].key;
}

std::string_view SkeletonPose::trackAnimation(int index) const {
  const Track* t = track(index);
  return t ? std::string_view(t->animation->name) : std::string_view();
}

float SkeletonPose::trackTime(int index) const {
  const Track* t = track(index);
  return t ? t->time : 0;
}

bool SkeletonPose::isTrackComplete(int index) const {
  const Track* t = track(index);
  // advance clamps a once-track to exactly its duration, so the comparison is met at the end. An
  // animation of duration 0 is complete right after setAnimation.
  return t && !t->loop && t->time >= t->animation->duration;
}

std::optional<Affine> SkeletonPose::boneWorld(std::string_view boneName) const {
  const int bone = data_->findBone(boneName);
  if (bone < 0) return std::nullopt;
  // Returns a copy, which later updates do not change.
  return world_[size_t(bone)];
}

}  // namespace eng
