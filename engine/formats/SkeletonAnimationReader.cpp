/*
 * Reads the "animations" part of a skeleton's JSON into AnimationData. Each animation is split
 * into bone and slot timelines; numeric ones go through readCurveTimeline, which collects the
 * times and values of all keys before it reads the curves, because a curve needs the keys at both
 * its ends. Listed sections and timeline kinds that are not read are noted and skipped, yet their
 * key times still extend the duration. Errors go to f_, whose context names the place, and a false
 * return is passed up and ends the reading.
 */
#include <algorithm>
#include <cmath>

#include "engine/formats/SkeletonReader.h"
#include "engine/formats/TextFields.h"

namespace eng::formats {
namespace {

using Channel = CurveTimeline::Channel;

// One row per timeline name: count says how many of the two fields are used. A field holds the
// channel, the JSON key, the value for a missing key, and whether the value is multiplied by
// scale_.
struct TimelineKind {
  const char* name;
  uint8_t count;
  ChannelField fields[2];
};

// Bone timelines by name; "rotate" reads its key name from the layout.
const TimelineKind kBoneTimelines[] = {
    {"translate", 2, {{Channel::X, "x", 0, true}, {Channel::Y, "y", 0, true}}},
    {"translatex", 1, {{Channel::X, "value", 0, true}}},
    {"translatey", 1, {{Channel::Y, "value", 0, true}}},
    {"scale", 2, {{Channel::ScaleX, "x", 1, false}, {Channel::ScaleY, "y", 1, false}}},
    {"scalex", 1, {{Channel::ScaleX, "value", 1, false}}},
    {"scaley", 1, {{Channel::ScaleY, "value", 1, false}}},
    {"shear", 2, {{Channel::ShearX, "x", 0, false}, {Channel::ShearY, "y", 0, false}}},
    {"shearx", 1, {{Channel::ShearX, "value", 0, false}}},
    {"sheary", 1, {{Channel::ShearY, "value", 0, false}}},
};

// Colour timelines use only the channel and the scaled flag from these rows; readKeyValues takes
// all four values from one "color" text and does not look at the key or fallback here.
const ChannelField kColorFields[4] = {{Channel::R, "color", 1, false}, {Channel::G, "color", 1, false},
                                    {Channel::B, "color", 1, false}, {Channel::A, "color", 1, false}};

// Sections listed here are noted and count towards the duration. A name that is neither here nor
// "bones" or "slots" is passed over without a note.
bool isSkippedSection(const std::string& name) {
  for (const char* s : {"ik", "transform", "path", "deform", "attachments", "events", "drawOrder", "draworder",
                        "physics"})
    if (name == s) return true;
  return false;
}

// `count` finite numbers from the front of a JSON array.
bool readNumbers(const Json& array, size_t count, float* out) {
  // A longer array is accepted and its extra elements are ignored. On failure some of out may
  // already be written.
  if (!array.is_array() || array.size() < count) return false;
  for (size_t i = 0; i < count; ++i) {
    if (!array[i].is_number()) return false;
    const double v = array[i].get<double>();
    // Checked as a double, before the value is narrowed to float.
    if (!std::isfinite(v) || std::fabs(v) > kMaxMagnitude) return false;
    out[i] = float(v);
  }
  return true;
}

}  // namespace

// Searches nested objects and arrays for "time" members, going down at most depth levels, which
// bounds the recursion. The result starts at 0, so negative times have no effect, and a value
// without any time gives 0.
float largestKeyTime(const Json& value, int depth) {
  if (depth < 0 || !(value.is_object() || value.is_array())) return 0;
  float best = 0;
  if (const Json* time = JsonFields::member(value, "time"); time && time->is_number()) {
    const double t = time->get<double>();
    if (std::isfinite(t) && t <= kMaxMagnitude) best = std::max(best, float(t));
  }
  for (const Json& child : value) best = std::max(best, largestKeyTime(child, depth - 1));
  return best;
}

// A skeleton without animations is valid: a null pointer with f_ still ok leads to true. The
// number of animations is checked against the cap before the first one is read.
bool SkeletonReader::readAnimations(const Json& root) {
  f_.setContext("animations");
  const Json* animations = f_.object(root, "animations");
  if (!f_.ok()) return false;
  if (animations && !withinCap(animations->size(), kMaxAnimations, "animations")) return false;
  if (animations)
    for (const auto& [name, body] : animations->items())
      if (!readAnimation(name, body)) return false;
  return true;
}

bool SkeletonReader::readAnimation(const std::string& name, const Json& body) {
  f_.setContext("animation '" + name + "'");
  if (!body.is_object()) return f_.fail("is not an object");
  // Built locally and moved into out_ only once every section has been read, so a failed animation
  // is never appended.
  AnimationData animation;
  animation.name = name;
  for (const auto& [section, value] : body.items()) {
    if (section == "bones") {
      if (!readBoneTimelines(animation, value)) return false;
    } else if (section == "slots") {
      if (!readSlotTimelines(animation, value)) return false;
    } else if (isSkippedSection(section)) {
      // Both spellings of the draw order section are noted under one name.
      note((section == "draworder" ? std::string("drawOrder") : section) + " timelines", name);
      // If the last event is at 2.5 seconds and the last bone key at 2, the animation still lasts
      // 2.5.
      animation.duration = std::max(animation.duration, largestKeyTime(value));
    }
  }
  out_.animations.push_back(std::move(animation));
  return true;
}

bool SkeletonReader::readBoneTimelines(AnimationData& animation, const Json& bones) {
  if (!bones.is_object()) return f_.fail("'bones' is not an object");
  const std::string context = "animation '" + animation.name + "', bone '";
  for (const auto& [boneName, timelines] : bones.items()) {
    // Set again for each bone, because the loop over its timelines leaves the context naming the
    // last timeline.
    f_.setContext(context + boneName + "'");
    const int bone = boneIndex(boneName);
    // An unknown bone ends the reading, whereas an unknown timeline kind below is only skipped.
    if (bone < 0) return f_.fail("is not a bone of the skeleton");
    if (!timelines.is_object()) return f_.fail("is not an object");
    for (const auto& [name, keys] : timelines.items()) {
      const std::string& kind = name;  // a lambda below captures it; a structured binding it may not
      f_.setContext(context + boneName + "' " + kind);
      CurveTimeline timeline;
      timeline.target = bone;
      if (kind == "rotate") {
        const ChannelField rotate{Channel::Rotate, layout_.rotateKeyIsValue() ? "value" : "angle", 0, false};
        if (!readCurveTimeline(timeline, keys, &rotate, false)) return false;
      } else if (const auto* known = std::find_if(std::begin(kBoneTimelines), std::end(kBoneTimelines),
                                                  [&name = kind](const TimelineKind& k) { return name == k.name; });
                 known != std::end(kBoneTimelines)) {
        timeline.channelCount = known->count;
        if (!readCurveTimeline(timeline, keys, known->fields, false)) return false;
      } else {
        skipTimeline(animation, "bone " + kind + " timelines", keys);
        continue;
      }
      // A timeline without keys is dropped. Otherwise back() is the latest time, because
      // readKeyTime refuses times that go backwards.
      if (!timeline.times.empty()) {
        animation.duration = std::max(animation.duration, timeline.times.back());
        animation.curves.push_back(std::move(timeline));
      }
    }
  }
  return true;
}

bool SkeletonReader::readSlotTimelines(AnimationData& animation, const Json& slots) {
  if (!slots.is_object()) return f_.fail("'slots' is not an object");
  const std::string context = "animation '" + animation.name + "', slot '";
  for (const auto& [slotName, timelines] : slots.items()) {
    f_.setContext(context + slotName + "'");
    const int slot = slotIndex(slotName);
    if (slot < 0) return f_.fail("is not a slot of the skeleton");
    if (!timelines.is_object()) return f_.fail("is not an object");
    for (const auto& [kind, keys] : timelines.items()) {
      f_.setContext(context + slotName + "' " + kind);
      // Attachment keys switch between indices instead of blending numbers, so they go into a list
      // of their own rather than into curves.
      if (kind == "attachment") {
        if (!readAttachmentTimeline(animation, slot, keys)) return false;
        continue;
      }
      // Two names for the same timeline of four channels; other slot timelines are skipped but
      // still count towards the duration.
      if (kind != "color" && kind != "rgba") {
        skipTimeline(animation, "slot " + kind + " timelines", keys);
        continue;
      }
      CurveTimeline timeline;
      timeline.slotTimeline = true;
      timeline.target = slot;
      timeline.channelCount = 4;
      if (!readCurveTimeline(timeline, keys, kColorFields, true)) return false;
      if (!timeline.times.empty()) {
        animation.duration = std::max(animation.duration, timeline.times.back());
        animation.curves.push_back(std::move(timeline));
      }
    }
  }
  return true;
}

// The caller sets channelCount first, and fields must have at least that many entries. Values and
// curves are flat arrays in which channel c of key k is at k * channelCount + c; times has one
// entry per key.
bool SkeletonReader::readCurveTimeline(CurveTimeline& timeline, const Json& keys, const ChannelField* fields,
                                       bool hexColor) {
  for (uint8_t c = 0; c < timeline.channelCount; ++c) timeline.channels[c] = fields[c].channel;
  if (!keys.is_array()) return f_.fail("is not an array of keys");
  for (const Json& key : keys) {
    if (!key.is_object()) return f_.fail("has a key that is not an object");
    if (!readKeyTime(key, timeline.times) || !readKeyValues(timeline, key, fields, hexColor)) return false;
  }
  // Every segment starts out linear, so readCurve has to write only where a key has a "curve". The
  // last key starts no segment and stays linear.
  timeline.curves.assign(timeline.values.size(), Curve::linear());
  // Written as k + 1 < size because size - 1 would wrap around for an empty array.
  for (size_t k = 0; k + 1 < keys.size(); ++k)
    if (!readCurve(timeline, k, keys[k], fields)) return false;
  return true;
}

bool SkeletonReader::readKeyTime(const Json& key, std::vector<float>& times) {
  const float time = f_.number(key, "time", 0);
  if (!f_.ok()) return false;
  // Equal times are allowed. A key without a time reads as 0, so it fails after a key with a
  // positive time.
  if (time < 0 || (!times.empty() && time < times.back())) return f_.fail("has key times that go backwards");
  // keyCount_ is a member that runs on from one timeline to the next, so the cap limits their sum
  // and not each one alone.
  if (!withinCap(++keyCount_, kMaxKeys, "animation keys")) return false;
  times.push_back(time);
  return true;
}

// Must append exactly channelCount values per key, or the flat indexing of all later keys would
// shift. The colour path appends 4, which matches the count set in readSlotTimelines.
bool SkeletonReader::readKeyValues(CurveTimeline& timeline, const Json& key, const ChannelField* fields,
                                   bool hexColor) {
  if (hexColor) {
    const Color4 c = f_.color(key, "color", {});
    timeline.values.insert(timeline.values.end(), {c.r, c.g, c.b, c.a});
    return f_.ok();
  }
  // The fallback passes through the same scaling as a value from the file: with scale_ 0.5 an x of
  // 10 is stored as 5.
  for (uint8_t c = 0; c < timeline.channelCount; ++c)
    timeline.values.push_back(f_.number(key, fields[c].key, fields[c].fallback) * (fields[c].scaled ? scale_ : 1));
  return f_.ok();
}

// Reads the curve from key k to key k + 1 and stores it with key k, so k must not be the last key.
// A key without "curve" keeps the linear default.
bool SkeletonReader::readCurve(CurveTimeline& timeline, size_t k, const Json& keyObject, const ChannelField* fields) {
  const Json* curve = JsonFields::member(keyObject, "curve");
  if (!curve) return true;
  const size_t n = timeline.channelCount;
  Curve* out = &timeline.curves[k * n];
  if (curve->is_string()) {
    if (*curve != "stepped") return f_.failField("curve", "is neither \"stepped\" nor a curve");
    // One "stepped" applies to every channel of the key.
    std::fill(out, out + n, Curve::stepped());
    return true;
  }
  if (layout_.curves() == FileLayout::Curves::Absolute) return readAbsoluteCurve(timeline, k, *curve, fields);
  // In the two layouts handled below, one set of four fractions is shared by all channels of the
  // key.
  float f[4] = {0, 0, 1, 1};
  // Here "curve" is itself the first number and the other three are its neighbours c2, c3 and c4,
  // which may be missing and then read as 0, 1 and 1.
  if (layout_.curves() == FileLayout::Curves::Siblings) {
    if (!curve->is_number()) return f_.failField("curve", "is not a number (the 3.8 layout)");
    f[0] = f_.number(keyObject, "curve", 0);
    f[1] = f_.number(keyObject, "c2", 0);
    f[2] = f_.number(keyObject, "c3", 1);
    f[3] = f_.number(keyObject, "c4", 1);
    if (!f_.ok()) return false;
  } else if (!readNumbers(*curve, 4, f)) {
    return f_.failField("curve", "is not an array of 4 numbers (the layout before 3.8)");
  }
  // The shared fractions are combined with each channel's own end values, so every channel gets
  // its own curve. With 2 channels, k = 3 and c = 1, those values are at indices 7 and 9.
  const float t0 = timeline.times[k], t1 = timeline.times[k + 1];
  for (size_t c = 0; c < n; ++c)
    out[c] = Curve::fromFractions(f[0], f[1], f[2], f[3], t0, timeline.values[k * n + c], t1,
                                  timeline.values[(k + 1) * n + c]);
  return true;
}

bool SkeletonReader::readAbsoluteCurve(CurveTimeline& timeline, size_t k, const Json& curve, const ChannelField* fields) {
  const size_t n = timeline.channelCount;
  // Room for 4 numbers in each of 4 channels, the largest count used, which is that of the colour
  // timelines.
  float v[16];
  if (!readNumbers(curve, 4 * n, v))
    return f_.failField("curve", "is not an array of " + std::to_string(4 * n) + " numbers (the 4.x layout)");
  for (size_t c = 0; c < n; ++c) {
    const float s = fields[c].scaled ? scale_ : 1;
    // Each channel has four numbers in a row, time and value for each of two points; for channel 1
    // these are v[4] to v[7]. Only the values are scaled, to match the scaled key values, while
    // the times stay as they are.
    timeline.curves[k * n + c] = {Curve::Kind::Bezier, v[4 * c], v[4 * c + 1] * s, v[4 * c + 2], v[4 * c + 3] * s};
  }
  return true;
}

bool SkeletonReader::readAttachmentTimeline(AnimationData& animation, int slot, const Json& keys) {
  if (!keys.is_array()) return f_.fail("is not an array of keys");
  AttachmentTimeline timeline;
  timeline.slot = slot;
  for (const Json& key : keys) {
    if (!key.is_object()) return f_.fail("has a key that is not an object");
    if (!readKeyTime(key, timeline.times)) return false;
    const std::string name = f_.text(key, "name");  // null or missing: no attachment
    if (!f_.ok()) return false;
    // An empty name becomes -1, meaning no attachment. A name that is not found is noted but still
    // stores its negative index, so times and attachments stay the same length.
    const int index = name.empty() ? -1 : attachmentIndex(slot, name);
    if (!name.empty() && index < 0) note("attachment keys naming attachments outside the default skin", name);
    timeline.attachments.push_back(index);
  }
  if (!timeline.times.empty()) {
    animation.duration = std::max(animation.duration, timeline.times.back());
    animation.attachmentKeys.push_back(std::move(timeline));
  }
  return true;
}

// Keeps the animation as long as its unread keys need, although none of their values are stored.
void SkeletonReader::skipTimeline(AnimationData& animation, const std::string& kind, const Json& keys) {
  note(kind, animation.name);
  animation.duration = std::max(animation.duration, largestKeyTime(keys));
}

}  // namespace eng::formats
