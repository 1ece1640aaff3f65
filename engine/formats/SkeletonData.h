#pragma once
// A skeleton as loaded from its JSON file and atlas: immutable, shared by every SkeletonPose
// that plays it.
//
// Space and units: the file's own space, y up, in points (file units × the load scale).
// Rotations and shears are degrees, COUNTER-clockwise positive as in the file (the engine's
// nodes turn clockwise; SkeletonPose's world transforms are plain Affines and need no sign
// change). Bones are listed parents first; slots in set-up draw order (later on top).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Math.h"
#include "engine/formats/Curve.h"
#include "engine/formats/TextureAtlas.h"
#include "engine/render/Rasterizer.h"

namespace eng {

class AssetPaths;

// What a bone takes from its parent's world transform.
enum class BoneInherit : uint8_t {
  Normal,                 // everything
  OnlyTranslation,        // the position only
  NoRotationOrReflection, // position and scale, no rotation
  NoScale,                // position and rotation (reflection kept), no scale
  NoScaleOrReflection,    // position and rotation, no scale, no reflection
};

struct BoneLocal {
  float x = 0, y = 0;          // points, in the parent's space
  float rotation = 0;          // degrees, counter-clockwise
  float scaleX = 1, scaleY = 1;
  float shearX = 0, shearY = 0;  // degrees
};

struct BoneData {
  std::string name;
  int parent = -1;  // index of an earlier bone; -1 for a root
  float length = 0; // points; informational
  BoneLocal setup;
  BoneInherit inherit = BoneInherit::Normal;
};

enum class SlotBlend : uint8_t { Normal, Additive, Multiply, Screen };

// A skin entry of the default skin. Only region attachments draw; other types are kept as
// names so that slots and timelines that refer to them still work (they show nothing).
struct AttachmentData {
  std::string key;     // the name slots, timelines and setAttachment use
  std::string path;    // the atlas region looked up (path, else name, else key)
  bool region = false; // false: a type we do not draw
  float x = 0, y = 0;  // centre of the quad relative to the bone, points
  float rotation = 0;  // degrees, counter-clockwise
  float scaleX = 1, scaleY = 1;
  float width = 0, height = 0;  // the quad's size in points (not the atlas region's)
  Color4 color;
  int atlasRegion = -1;  // index into the atlas's regions(), -1 when the atlas lacks it
};

struct SlotData {
  std::string name;
  int bone = 0;
  Color4 color;              // straight alpha
  int setupAttachment = -1;  // index into attachments, -1 = none
  SlotBlend blend = SlotBlend::Normal;
  std::vector<AttachmentData> attachments;  // this slot's entries in the default skin

  int findAttachment(std::string_view key) const;
};

// One animated property set of one bone or slot, sampled from keys.
struct CurveTimeline {
  enum class Channel : uint8_t { Rotate, X, Y, ScaleX, ScaleY, ShearX, ShearY, R, G, B, A };
  bool slotTimeline = false;  // false: `target` is a bone index; true: a slot index
  int target = 0;
  uint8_t channelCount = 1;
  Channel channels[4] = {};
  std::vector<float> times;   // seconds, non-decreasing
  std::vector<float> values;  // times.size() × channelCount; bone values relative to set-up
  std::vector<Curve> curves;  // times.size() × channelCount; key k's curve leads to key k + 1

  // The values at time t (seconds) into `out[channelCount]`; false before the first key.
  bool sample(float t, float* out) const;
};

struct AttachmentTimeline {
  int slot = 0;
  std::vector<float> times;      // seconds, non-decreasing
  std::vector<int> attachments;  // index into the slot's attachments, -1 = none
};

struct AnimationData {
  std::string name;
  float duration = 0;  // seconds: the last key time over all its timelines
  std::vector<CurveTimeline> curves;
  std::vector<AttachmentTimeline> attachmentKeys;
};

struct SkeletonData {
  std::string name;       // the file name, for log lines
  std::string version;    // the editor version string, e.g. "3.8.14"
  Rect bounds;            // the file's skeleton x, y, width, height (points)
  float fps = 30;
  std::vector<BoneData> bones;
  std::vector<SlotData> slots;
  std::vector<AnimationData> animations;
  std::shared_ptr<const TextureAtlas> atlas;  // never null once loaded

  // An empty skeleton (a file that did not load) has no bones, slots or animations; a pose
  // over it does nothing and draws nothing.
  bool empty() const { return bones.empty(); }
  int findBone(std::string_view name) const;
  int findSlot(std::string_view name) const;
  const AnimationData* findAnimation(std::string_view name) const;

  // Parses skeleton JSON (3.x and 4.x layouts, chosen from the editor version in the skeleton section). `scale`
  // multiplies every length, position and size. Regions are looked up in `atlas` (may be
  // null). Never null; malformed input gives one log line naming `logName` and an empty
  // skeleton. Parts we do not play (meshes, constraints, events, draw order, …) are
  // skipped with one log line per kind.
  static std::shared_ptr<const SkeletonData> parse(std::string_view json, std::shared_ptr<const TextureAtlas> atlas,
                                                   float scale, std::string_view logName);
  // Reads both files under the asset root.
  static std::shared_ptr<const SkeletonData> load(const AssetPaths& assets, std::string_view jsonName,
                                                  std::string_view atlasName, float scale = 1);
};

}  // namespace eng
