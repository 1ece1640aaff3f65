#pragma once
// Internal to engine/formats: turns parsed skeleton JSON into SkeletonData. The set-up parts
// (version, bones, slots, skins) are read in SkeletonReader.cpp, the animations in
// SkeletonAnimationReader.cpp. The first problem stops the read; SkeletonData::parse logs it.

#include <map>
#include <unordered_map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/formats/JsonFields.h"
#include "engine/formats/SkeletonData.h"

namespace eng::formats {

// Where the layouts differ, decided from the editor version and never from a value's shape.
struct FileLayout {
  int major = 4, minor = 0;
  enum class Curves { Fractions, Siblings, Absolute };  // ≤ 3.7 arrays; 3.8 curve/c2..c4; 4.x

  bool skinsAsArray() const { return major > 3 || (major == 3 && minor >= 8); }
  bool rotateKeyIsValue() const { return major >= 4; }
  Curves curves() const {
    if (major >= 4) return Curves::Absolute;
    return major == 3 && minor >= 8 ? Curves::Siblings : Curves::Fractions;
  }
};

// How one channel of a key is read: its field, its default, whether the load scale applies.
struct ChannelField {
  CurveTimeline::Channel channel;
  const char* key;
  float fallback;
  bool scaled;
};

class SkeletonReader {
 public:
  SkeletonReader(SkeletonData& out, float scale) : out_(out), scale_(scale) {}

  bool read(const Json& root);
  const std::string& error() const { return f_.error(); }
  // One line per kind of content we skipped or could not resolve.
  void logNotes(std::string_view logName) const;

 private:
  // Set-up pose (SkeletonReader.cpp).
  bool readVersion(const Json& root);
  bool readBones(const Json& root);
  bool readBone(const Json& bone);
  bool readSlots(const Json& root);
  bool readSlot(const Json& slot);
  bool readSkins(const Json& root);
  bool readSkin(const std::string& name, const Json& attachments);
  bool readAttachment(int slot, const std::string& key, const Json& value);
  void resolveSetupAttachments();
  void noteUnsupportedSections(const Json& root);
  void linkRegions();

  // Animations (SkeletonAnimationReader.cpp).
  bool readAnimations(const Json& root);
  bool readAnimation(const std::string& name, const Json& body);
  bool readBoneTimelines(AnimationData& animation, const Json& bones);
  bool readSlotTimelines(AnimationData& animation, const Json& slots);
  bool readCurveTimeline(CurveTimeline& timeline, const Json& keys, const ChannelField* fields, bool hexColor);
  bool readKeyValues(CurveTimeline& timeline, const Json& key, const ChannelField* fields, bool hexColor);
  bool readCurve(CurveTimeline& timeline, size_t key, const Json& keyObject, const ChannelField* fields);
  bool readAbsoluteCurve(CurveTimeline& timeline, size_t key, const Json& curve, const ChannelField* fields);
  bool readAttachmentTimeline(AnimationData& animation, int slot, const Json& keys);
  bool readKeyTime(const Json& key, std::vector<float>& times);
  void skipTimeline(AnimationData& animation, const std::string& kind, const Json& keys);

  void note(const std::string& kind, const std::string& example = {});
  // Name lookups while reading; a linear search per name made big files quadratic.
  int boneIndex(const std::string& name) const;
  int slotIndex(const std::string& name) const;
  int attachmentIndex(int slot, const std::string& key) const;
  // Fails (one line naming `what`) when a list holds more than a real file ever has.
  bool withinCap(size_t count, size_t cap, const char* what);

  SkeletonData& out_;
  float scale_;
  FileLayout layout_;
  JsonFields f_;
  std::vector<std::string> setupNames_;  // per slot, resolved once the skins are read
  std::unordered_map<std::string, int> bones_, slots_;
  std::vector<std::unordered_map<std::string, int>> attachments_;  // per slot
  size_t attachmentCount_ = 0, keyCount_ = 0;
  struct Note { int count = 0; std::string example; };
  std::map<std::string, Note> notes_;
};

// What no real skeleton reaches; a file beyond these is refused rather than loaded slowly.
constexpr size_t kMaxBones = 2048;
constexpr size_t kMaxSlots = 2048;
constexpr size_t kMaxAttachments = 8192;  // in the default skin, over all slots
constexpr size_t kMaxAnimations = 512;
constexpr size_t kMaxKeys = size_t(1) << 20;  // over all timelines of all animations

// The largest "time" found in a skipped part of an animation (which still counts towards
// its duration). Looks a few levels deep only.
float largestKeyTime(const Json& value, int depth = 6);

}  // namespace eng::formats
