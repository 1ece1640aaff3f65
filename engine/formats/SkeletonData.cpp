/*
 * Turns skeleton JSON and an atlas into one shared SkeletonData, and answers name lookups and
 * timeline sampling on it. load fetches the atlas and the bytes and hands the text to parse, which
 * checks the scale and has parseOrThrow run the JSON parser and SkeletonReader. When reading or
 * parsing fails the result is a skeleton without bones, so failure shows in empty() and not as a
 * null pointer. load reports such a result to AssetPaths and asks there first on the next call.
 */
#include "engine/formats/SkeletonData.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <new>

#include "engine/base/AssetPaths.h"
#include "engine/base/Log.h"
#include "engine/formats/SkeletonReader.h"

namespace eng {

int SlotData::findAttachment(std::string_view key) const {
  for (size_t i = 0; i < attachments.size(); ++i)
    if (attachments[i].key == key) return int(i);
  return -1;
}

bool CurveTimeline::sample(float t, float* out) const {
  // Written as a negated >= so that a NaN time is turned away too, which t < times.front() would
  // let through.
  if (times.empty() || !(t >= times.front())) return false;
  const size_t n = channelCount;
  // The last key at or before t; among equal times the later key wins. For times {0, 0.5, 0.5, 1}
  // and t = 0.5 upper_bound gives index 3, so k = 2, and times[k + 1] is later than t.
  const size_t k = size_t(std::upper_bound(times.begin(), times.end(), t) - times.begin()) - 1;
  for (size_t c = 0; c < n; ++c) {
    // Values are stored key by key: with 4 channels, channel 1 of key 2 is at 2 * 4 + 1 = 9.
    const float v0 = values[k * n + c];
    // The last key has no successor to lead to, so its value is held.
    out[c] = k + 1 == times.size()
                 ? v0
                 : sampleCurve(curves[k * n + c], times[k], v0, times[k + 1], values[(k + 1) * n + c], t);
  }
  return true;
}

int SkeletonData::findBone(std::string_view name) const {
  for (size_t i = 0; i < bones.size(); ++i)
    if (bones[i].name == name) return int(i);
  return -1;
}

int SkeletonData::findSlot(std::string_view name) const {
  for (size_t i = 0; i < slots.size(); ++i)
    if (slots[i].name == name) return int(i);
  return -1;
}

const AnimationData* SkeletonData::findAnimation(std::string_view name) const {
  for (const AnimationData& a : animations)
    if (a.name == name) return &a;
  return nullptr;
}

namespace {

std::shared_ptr<const SkeletonData> emptySkeleton(std::string_view logName,
                                                  std::shared_ptr<const TextureAtlas> atlas) {
  auto data = std::make_shared<SkeletonData>();
  data->name = std::string(logName);
  data->atlas = atlas ? std::move(atlas) : std::make_shared<const TextureAtlas>();
  return data;
}

std::shared_ptr<const SkeletonData> parseOrThrow(std::string_view json, std::shared_ptr<const TextureAtlas> atlas,
                                                 float scale, std::string_view logName) {
  const formats::Json root = formats::Json::parse(json.begin(), json.end(), nullptr, /*allow_exceptions=*/false);
  if (root.is_discarded()) {
    log("SKELETON: %.*s: not valid JSON", int(logName.size()), logName.data());
    return emptySkeleton(logName, atlas);
  }
  auto data = std::make_shared<SkeletonData>();
  data->name = std::string(logName);
  // Copied, not moved: the error path below still needs the atlas for the empty skeleton.
  data->atlas = atlas ? atlas : std::make_shared<const TextureAtlas>();
  formats::SkeletonReader reader(*data, scale);
  if (!reader.read(root)) {
    log("SKELETON: %.*s: %s", int(logName.size()), logName.data(), reader.error().c_str());
    return emptySkeleton(logName, atlas);
  }
  reader.logNotes(logName);
  return data;
}

}  // namespace

std::shared_ptr<const SkeletonData> SkeletonData::parse(std::string_view json, std::shared_ptr<const TextureAtlas> atlas,
                                                        float scale, std::string_view logName) {
  if (!std::isfinite(scale) || scale <= 0) {
    log("SKELETON: %.*s: scale %g is not a positive number, using 1", int(logName.size()), logName.data(), double(scale));
    scale = 1;
  }
  try {
    return parseOrThrow(json, std::move(atlas), scale, logName);
  } catch (const std::exception& e) {  // only allocation failure is expected here
    log("SKELETON: %.*s: %s", int(logName.size()), logName.data(), e.what());
    // The call above moved the atlas away, so the empty skeleton gets a blank one.
    return emptySkeleton(logName, nullptr);
  }
}

std::shared_ptr<const SkeletonData> SkeletonData::load(const AssetPaths& assets, std::string_view jsonName,
                                                       std::string_view atlasName, float scale) {
  if (assets.failedBefore("skeleton", jsonName)) return emptySkeleton(jsonName, nullptr);
  std::shared_ptr<const SkeletonData> data;
  try {
    auto atlas = TextureAtlas::load(assets, atlasName);
    const auto bytes = assets.readBytes(jsonName);
    if (!bytes) {
      data = emptySkeleton(jsonName, atlas);
    } else {
      const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
      data = parse(text, std::move(atlas), scale, jsonName);
    }
  } catch (const std::bad_alloc&) {
    log("SKELETON: %.*s: out of memory", int(jsonName.size()), jsonName.data());
    data = emptySkeleton(jsonName, nullptr);
  }
  // empty() looks at bones only, so a file that parses but lists no bones is remembered as failed
  // as well.
  if (data->empty()) assets.rememberFailed("skeleton", jsonName);
  return data;
}

}  // namespace eng
