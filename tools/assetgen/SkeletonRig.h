#pragma once
// A skeleton rig in memory, independent of the file layout it is written in: bones in
// set-up pose, slots in draw order with their region attachments, and animations made of
// bone and slot timelines. Units are the skeleton's: points, y up, rotations in degrees
// counter-clockwise, times in seconds.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/assetgen/Canvas.h"

namespace assetgen {

enum class JsonLayout { V38, V4 };  // 3.8 JSON with a 3.x atlas; 4.x JSON with a 4.x atlas

// The curve from a key to the next. Bézier handles are fractions (0-1) of the time and of
// the value change between the two keys; the 4.x writer converts them to absolute values.
struct Curve {
  enum Kind { Linear, Stepped, Bezier } kind = Linear;
  float cx1 = 0, cy1 = 0, cx2 = 1, cy2 = 1;
};
inline Curve easeInOut() { return {Curve::Bezier, 0.25f, 0, 0.75f, 1}; }
inline Curve easeOut() { return {Curve::Bezier, 0.1f, 0.4f, 0.6f, 1}; }
inline Curve steppedCurve() { return {Curve::Stepped}; }

struct BoneKey {
  float time = 0;
  float x = 0, y = 0;  // rotate: x is the angle; translate: offset; scale: factors
  Curve curve;
};
struct BoneTimeline {
  enum Kind { Rotate, Translate, Scale } kind = Rotate;
  std::string bone;
  std::vector<BoneKey> keys;
};

struct AttachmentKey {
  float time = 0;
  std::optional<std::string> name;  // nothing = no attachment
};
struct ColourKey {
  float time = 0;
  std::string rgba;  // "RRGGBBAA"
  Curve curve;
};
struct SlotTimeline {
  std::string slot;
  std::vector<AttachmentKey> attachment;
  std::vector<ColourKey> colour;
};

struct Animation {
  std::string name;
  std::vector<BoneTimeline> bones;
  std::vector<SlotTimeline> slots;
};

struct Bone {
  std::string name, parent;  // no parent = the root
  float x = 0, y = 0, rotation = 0, length = 0;
};

// How a region's placeholder picture looks on the atlas page.
enum class RegionLook { Plain, EarPair, Eyes, EyesClosed, Mouth, Smile, Blush };

// A region attachment; its key, its name and its atlas region share one name.
struct Attachment {
  std::string name;
  float x = 0, y = 0, width = 0, height = 0, rotation = 0;  // centre relative to the bone
  RegionLook look = RegionLook::Plain;
  Rgba colour;
};

struct Slot {
  std::string name, bone;
  std::string setup;  // the set-up attachment; empty = none
  std::vector<Attachment> attachments;
};

struct Rig {
  std::string name;
  JsonLayout layout = JsonLayout::V38;
  float atlasScale = 1;  // page pixels per skeleton point
  float x = 0, y = 0, width = 0, height = 0;  // bounds of the set-up pose
  std::vector<Bone> bones;  // parents before children
  std::vector<Slot> slots;  // set-up draw order, first drawn first
  std::vector<Animation> animations;
};

// The rig of the skeleton named `stem` ("boy", "girl", "girl_stand", "boy_stand").
// Another name gets a plain figure with an "Idle_EB" loop and `known` false.
Rig rigFor(std::string_view stem, bool* known = nullptr);

}  // namespace assetgen
