/*
 * Turns a rig into skeleton JSON text without changing the rig. skeletonJson assembles the
 * sections, and each section has a helper that walks the rig in its own order. The ordered JSON
 * type keeps keys as inserted, so the order of assignments here is the order in the output. The
 * layout matters only in the version, the hash and the animations, where it selects key names and
 * the way curves are written. Numbers pass through num, and setUnless drops those equal to a
 * default.
 */
#include "tools/assetgen/SkeletonJson.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace assetgen {
namespace {

using Json = nlohmann::ordered_json;

// Numbers as an editor writes them: whole values without a fraction, others rounded.
Json num(double v) {
  // Four decimals hide float noise: 0.1f, which widens to 0.10000000149, is written as 0.1. The
  // limit in the next line keeps the integer conversion well within range.
  const double r = std::round(v * 10000) / 10000;
  if (r == std::floor(r) && std::fabs(r) < 1e9) return Json(int64_t(r));
  return Json(r);
}

// Sets `key` unless `v` equals the format's default for it.
void setUnless(Json& j, const char* key, double v, double fallback) {
  if (std::fabs(v - fallback) > 1e-6) j[key] = num(v);
}

Json bones(const Rig& rig) {
  Json out = Json::array();
  for (const Bone& b : rig.bones) {
    Json j;
    j["name"] = b.name;
    // Only the root has no parent. The rig lists parents before children, and that order is kept.
    if (!b.parent.empty()) j["parent"] = b.parent;
    setUnless(j, "length", b.length, 0);
    setUnless(j, "x", b.x, 0);
    setUnless(j, "y", b.y, 0);
    setUnless(j, "rotation", b.rotation, 0);
    out.push_back(j);
  }
  return out;
}

Json slots(const Rig& rig) {
  Json out = Json::array();
  for (const Slot& s : rig.slots) {
    Json j;
    j["name"] = s.name;
    j["bone"] = s.bone;
    // A slot without this key starts empty, as the hidden item slots do.
    if (!s.setup.empty()) j["attachment"] = s.setup;
    out.push_back(j);
  }
  return out;
}

Json skins(const Rig& rig) {
  Json attachments = Json::object();
  for (const Slot& s : rig.slots) {
    // An explicit object, so a slot without attachments gives "{}" and not null.
    Json perSlot = Json::object();
    for (const Attachment& a : s.attachments) {
      Json j;
      setUnless(j, "x", a.x, 0);
      setUnless(j, "y", a.y, 0);
      setUnless(j, "rotation", a.rotation, 0);
      j["width"] = num(a.width);
      j["height"] = num(a.height);
      perSlot[a.name] = j;
    }
    attachments[s.name] = perSlot;
  }
  Json skin;
  skin["name"] = "default";
  skin["attachments"] = attachments;
  // The explicit array call makes the one skin an array element; a plain braced list could be
  // taken as a copy of the object.
  return Json::array({skin});
}

// 3.8: the curve of the segment starting at this key, as fractions; c2 (0), c3 and c4 (1)
// are left out at their defaults, as editors do.
void curve38(Json& key, const Curve& c) {
  // A linear curve passes both tests and writes nothing. easeInOut (0.25, 0, 0.75, 1) becomes
  // "curve" 0.25 and "c3" 0.75.
  if (c.kind == Curve::Stepped) key["curve"] = "stepped";
  if (c.kind != Curve::Bezier) return;
  key["curve"] = num(c.cx1);
  setUnless(key, "c2", c.cy1, 0);
  setUnless(key, "c3", c.cx2, 1);
  setUnless(key, "c4", c.cy2, 1);
}

// 4.x: handles in absolute time and value units, four numbers per animated value.
void curve4(Json& key, const Curve& c, float t0, float t1, std::initializer_list<std::pair<float, float>> values) {
  if (c.kind == Curve::Stepped) key["curve"] = "stepped";
  if (c.kind != Curve::Bezier) return;
  Json arr = Json::array();
  // For easeInOut from time 0 to 1.2 and value 0 to 1.5 the four numbers are 0.3, 0, 0.9 and 1.5.
  // Translate and scale append four for x, then four for y.
  for (const auto& [v0, v1] : values) {
    arr.push_back(num(t0 + c.cx1 * (t1 - t0)));
    arr.push_back(num(v0 + c.cy1 * (v1 - v0)));
    arr.push_back(num(t0 + c.cx2 * (t1 - t0)));
    arr.push_back(num(v0 + c.cy2 * (v1 - v0)));
  }
  key["curve"] = arr;
}

Json boneTimeline(const BoneTimeline& tl, JsonLayout layout) {
  const bool v4 = layout == JsonLayout::V4;
  // Scale rests at 1, the other kinds at 0. With the wrong neutral value a needed key value would
  // be dropped.
  const double neutral = tl.kind == BoneTimeline::Scale ? 1 : 0;
  Json keys = Json::array();
  for (size_t i = 0; i < tl.keys.size(); ++i) {
    const BoneKey& k = tl.keys[i];
    // A curve describes the way to the next key, so the last key has none.
    const BoneKey* next = i + 1 < tl.keys.size() ? &tl.keys[i + 1] : nullptr;
    Json j = Json::object();  // a key at time 0 with default values stays "{}"
    setUnless(j, "time", k.time, 0);
    if (tl.kind == BoneTimeline::Rotate) {
      setUnless(j, v4 ? "value" : "angle", k.x, 0);
    } else {
      setUnless(j, "x", k.x, neutral);
      setUnless(j, "y", k.y, neutral);
    }
    if (next && v4) {
      if (tl.kind == BoneTimeline::Rotate)
        curve4(j, k.curve, k.time, next->time, {{k.x, next->x}});
      else
        curve4(j, k.curve, k.time, next->time, {{k.x, next->x}, {k.y, next->y}});
    } else if (next) {
      // The fractions hold for x and y alike, so the next key's values are not needed.
      curve38(j, k.curve);
    }
    keys.push_back(j);
  }
  return keys;
}

Json slotTimelines(const SlotTimeline& tl, JsonLayout layout) {
  Json j = Json::object();
  if (!tl.attachment.empty()) {
    Json keys = Json::array();
    for (const AttachmentKey& k : tl.attachment) {
      Json key = Json::object();
      setUnless(key, "time", k.time, 0);
      // An explicit null clears the slot at this time; leaving the name out would not say so.
      key["name"] = k.name ? Json(*k.name) : Json(nullptr);
      keys.push_back(key);
    }
    j["attachment"] = keys;
  }
  if (!tl.colour.empty()) {
    Json keys = Json::array();
    for (size_t i = 0; i < tl.colour.size(); ++i) {
      const ColourKey& k = tl.colour[i];
      Json key = Json::object();
      setUnless(key, "time", k.time, 0);
      key["color"] = k.rgba;
      // Colour curves are linear in the 4.x files (16 handle numbers otherwise); 3.8
      // keeps the fractions.
      if (i + 1 < tl.colour.size() && layout == JsonLayout::V38) curve38(key, k.curve);
      // A Bézier colour curve gets no entry in this layout and so plays as linear; only stepped is
      // carried over.
      if (i + 1 < tl.colour.size() && layout == JsonLayout::V4 && k.curve.kind == Curve::Stepped)
        key["curve"] = "stepped";
      keys.push_back(key);
    }
    j[layout == JsonLayout::V4 ? "rgba" : "color"] = keys;
  }
  return j;
}

const char* timelineName(BoneTimeline::Kind kind) {
  switch (kind) {
    case BoneTimeline::Rotate: return "rotate";
    case BoneTimeline::Translate: return "translate";
    case BoneTimeline::Scale: return "scale";
  }
  return "rotate";
}

Json animations(const Rig& rig) {
  Json out = Json::object();
  for (const Animation& a : rig.animations) {
    Json anim = Json::object();
    if (!a.slots.empty()) {
      Json s = Json::object();
      for (const SlotTimeline& tl : a.slots) {
        Json t = slotTimelines(tl, rig.layout);
        // Merged key by key, because a slot may have several timelines: "blush" in Happy_EB has
        // one for attachments and one for colour. Assigning the whole object would lose the first.
        for (auto it = t.begin(); it != t.end(); ++it) s[tl.slot][it.key()] = it.value();
      }
      anim["slots"] = s;
    }
    if (!a.bones.empty()) {
      Json b = Json::object();
      // Grouped by bone, then kind, so "head" can hold both "rotate" and "scale". A second
      // timeline of the same bone and kind would replace the first.
      for (const BoneTimeline& tl : a.bones) b[tl.bone][timelineName(tl.kind)] = boneTimeline(tl, rig.layout);
      anim["bones"] = b;
    }
    out[a.name] = anim;
  }
  return out;
}

}  // namespace

const char* layoutVersion(JsonLayout layout) { return layout == JsonLayout::V4 ? "4.1.24" : "3.8.99"; }

std::string skeletonJson(const Rig& rig) {
  Json root;
  Json skeleton;
  char hash[16];
  // Depends only on the rig's name and layout, so it stays the same when bones or animations
  // change. Eight hex digits and the terminator fit the buffer.
  std::snprintf(hash, sizeof hash, "%08x", unsigned(hashName(rig.name + layoutVersion(rig.layout))));
  skeleton["hash"] = hash;
  skeleton["spine"] = layoutVersion(rig.layout);
  skeleton["x"] = num(rig.x);
  skeleton["y"] = num(rig.y);
  skeleton["width"] = num(rig.width);
  skeleton["height"] = num(rig.height);
  skeleton["images"] = "./images/";
  skeleton["audio"] = "";
  root["skeleton"] = skeleton;
  root["bones"] = bones(rig);
  root["slots"] = slots(rig);
  root["skins"] = skins(rig);
  root["animations"] = animations(rig);
  return root.dump(1, '\t') + "\n";
}

}  // namespace assetgen
