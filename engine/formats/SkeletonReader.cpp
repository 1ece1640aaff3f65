/*
 * Reads a skeleton's version, bones, slots and default skin in that order, because later steps
 * look up what earlier ones stored: the version picks the skin layout, slots name bones,
 * attachments name slots. Names become indices through bones_, slots_ and attachments_, which grow
 * in step with the lists in out_. A problem that ends the read is recorded in f_, whose context is
 * set to the item being read. Content that is merely skipped or replaced by a default is counted
 * in notes_ and printed by logNotes.
 */
#include "engine/formats/SkeletonReader.h"

#include <cctype>
#include <optional>

#include "engine/base/Log.h"

namespace eng::formats {
namespace {

// Builds message parts: quoted("bone", "hip") gives bone 'hip'.
std::string quoted(std::string_view what, std::string_view name) {
  return std::string(what) + " '" + std::string(name) + "'";
}

// Takes the first two numbers and ignores what follows, so "3.8.99" gives 3 and 8, and "4" gives 4
// and 0. False means the text does not start with a digit.
bool parseVersion(const std::string& text, int& major, int& minor) {
  size_t i = 0;
  auto digits = [&](int& out) {
    const size_t start = i;
    out = 0;
    // Stopping after four digits keeps out from overflowing on a long run of digits.
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && i - start < 4)
      out = out * 10 + (text[i++] - '0');
    return i > start;
  };
  if (!digits(major)) return false;
  minor = 0;
  if (i < text.size() && text[i] == '.') ++i, digits(minor);
  return true;
}

// Exact, case-sensitive match. An unknown name comes back as nullopt, so that readBone can note it
// and keep the bone's default mode.
std::optional<BoneInherit> inheritFromName(std::string_view name) {
  if (name == "normal") return BoneInherit::Normal;
  if (name == "onlyTranslation") return BoneInherit::OnlyTranslation;
  if (name == "noRotationOrReflection") return BoneInherit::NoRotationOrReflection;
  if (name == "noScale") return BoneInherit::NoScale;
  if (name == "noScaleOrReflection") return BoneInherit::NoScaleOrReflection;
  return std::nullopt;
}

std::optional<SlotBlend> blendFromName(std::string_view name) {
  if (name == "normal") return SlotBlend::Normal;
  if (name == "additive") return SlotBlend::Additive;
  if (name == "multiply") return SlotBlend::Multiply;
  if (name == "screen") return SlotBlend::Screen;
  return std::nullopt;
}

}  // namespace

// On false, out_ may be partly filled and error() tells why. The set-up names are resolved after
// the skins because slots are read first and name attachments that do not exist yet at that point.
bool SkeletonReader::read(const Json& root) {
  if (!root.is_object()) return f_.fail("the top level is not an object");
  if (!readVersion(root) || !readBones(root) || !readSlots(root) || !readSkins(root)) return false;
  resolveSetupAttachments();
  if (!readAnimations(root)) return false;
  noteUnsupportedSections(root);
  linkRegions();
  return true;
}

// Has to run before the skins: layout_ stays at 4.0 unless a version is found here, and readSkins
// asks it which shape to expect. A missing section or version is only noted; a version that does
// not parse ends the read.
bool SkeletonReader::readVersion(const Json& root) {
  f_.setContext("skeleton");
  const Json* skeleton = f_.object(root, "skeleton");
  if (!f_.ok()) return false;
  if (!skeleton) {
    note("no editor version, read as the 4.x layout");
    return true;
  }
  // Positions and sizes take the load scale; fps is a rate and does not.
  out_.version = f_.text(*skeleton, "spine");
  out_.bounds = Rect(f_.number(*skeleton, "x", 0) * scale_, f_.number(*skeleton, "y", 0) * scale_,
                     f_.number(*skeleton, "width", 0) * scale_, f_.number(*skeleton, "height", 0) * scale_);
  out_.fps = f_.number(*skeleton, "fps", 30);
  // The field readers record a failure in f_ instead of returning it, so one check covers the
  // whole group above.
  if (!f_.ok()) return false;
  if (out_.version.empty()) note("no editor version, read as the 4.x layout");
  else if (!parseVersion(out_.version, layout_.major, layout_.minor))
    return f_.fail("unreadable editor version '" + out_.version + "'");
  return true;
}

bool SkeletonReader::readBones(const Json& root) {
  f_.setContext("bones");
  const Json* bones = f_.array(root, "bones");
  if (!f_.ok()) return false;
  // Bones are required, unlike slots and skins, which may be absent.
  if (!bones || bones->empty()) return f_.fail("there are no bones");
  if (!withinCap(bones->size(), kMaxBones, "bones")) return false;
  for (const Json& bone : *bones)
    if (!readBone(bone)) return false;
  return true;
}


// The bone enters bones_ only at the end, so a parent must be an earlier bone: each parent index
// is smaller than the bone's own, and a bone naming itself fails as an unknown parent.
bool SkeletonReader::readBone(const Json& bone) {
  // The position identifies the bone until its name is known; the context then switches to the
  // name.
  f_.setContext("bone " + std::to_string(out_.bones.size()));
  if (!bone.is_object()) return f_.fail("is not an object");
  BoneData b;
  b.name = f_.text(bone, "name");
  if (!f_.ok()) return false;
  if (b.name.empty()) return f_.fail("has no name");
  f_.setContext(quoted("bone", b.name));
  if (boneIndex(b.name) >= 0) return f_.fail("is listed twice");
  const std::string parent = f_.text(bone, "parent");
  // An empty parent skips the lookup and leaves b.parent at its default.
  if (!parent.empty() && (b.parent = boneIndex(parent)) < 0)
    return f_.fail(quoted("unknown parent", parent) + " (parents come first)");
  b.length = f_.number(bone, "length", 0) * scale_;
  // Only the translation is scaled. With a load scale of 0.5, x 100 becomes 50 while rotation 90
  // and scaleX 1 stay as they are.
  b.setup = {f_.number(bone, "x", 0) * scale_, f_.number(bone, "y", 0) * scale_, f_.number(bone, "rotation", 0),
             f_.number(bone, "scaleX", 1), f_.number(bone, "scaleY", 1), f_.number(bone, "shearX", 0),
             f_.number(bone, "shearY", 0)};
  // "inherit" wins over "transform" when a bone has both; with neither the mode is "normal".
  const std::string inherit = f_.text(bone, "inherit", f_.text(bone, "transform", "normal"));
  if (!f_.ok()) return false;
  if (const auto mode = inheritFromName(inherit)) b.inherit = *mode;
  else note("unknown bone transform modes, read as normal", inherit);
  // Must come before the push_back: the current size is the index the bone is about to get, and
  // b.name is moved away afterwards.
  bones_.emplace(b.name, int(out_.bones.size()));
  out_.bones.push_back(std::move(b));
  return true;
}

bool SkeletonReader::readSlots(const Json& root) {
  f_.setContext("slots");
  const Json* slots = f_.array(root, "slots");
  if (!f_.ok()) return false;
  if (slots && !withinCap(slots->size(), kMaxSlots, "slots")) return false;
  if (slots)
    for (const Json& slot : *slots)
      if (!readSlot(slot)) return false;
  return true;
}


// Adds one element each to out_.slots, setupNames_ and attachments_, which share the slot index.
// An early return between them leaves the three uneven, which is harmless only because it ends the
// whole read.
bool SkeletonReader::readSlot(const Json& slot) {
  f_.setContext("slot " + std::to_string(out_.slots.size()));
  if (!slot.is_object()) return f_.fail("is not an object");
  SlotData s;
  s.name = f_.text(slot, "name");
  if (!f_.ok()) return false;
  if (s.name.empty()) return f_.fail("has no name");
  f_.setContext(quoted("slot", s.name));
  if (slotIndex(s.name) >= 0) return f_.fail("is listed twice");
  const std::string bone = f_.text(slot, "bone");
  // A failed read of the "bone" field can also land here; in that case the error already recorded
  // is kept instead of reporting an unknown bone.
  if ((s.bone = boneIndex(bone)) < 0) return f_.ok() ? f_.fail(quoted("unknown bone", bone)) : false;
  s.color = f_.color(slot, "color", {});
  const std::string blend = f_.text(slot, "blend", "normal");
  setupNames_.push_back(f_.text(slot, "attachment"));
  if (!f_.ok()) return false;
  if (const auto mode = blendFromName(blend)) s.blend = *mode;
  else note("unknown slot blend modes, drawn normal", blend);
  if (JsonFields::member(slot, "dark")) note("two-colour tints (dark), ignored");
  slots_.emplace(s.name, int(out_.slots.size()));
  attachments_.emplace_back();
  out_.slots.push_back(std::move(s));
  return true;
}

bool SkeletonReader::readSkins(const Json& root) {
  f_.setContext("skins");
  const Json* skins = JsonFields::member(root, "skins");
  if (!skins) return true;
  // Version 3.7 expects an object mapping skin names to attachments; 3.8 and 4.0 expect an array
  // of objects with a "name" and "attachments".
  if (!layout_.skinsAsArray()) {
    if (!skins->is_object()) return f_.fail("is not an object (the layout before 3.8)");
    for (const auto& [name, attachments] : skins->items())
      if (!readSkin(name, attachments)) return false;
    return true;
  }
  if (!skins->is_array()) return f_.fail("is not an array (the layout from 3.8 on)");
  for (const Json& skin : *skins) {
    const std::string name = f_.text(skin, "name");
    const Json* attachments = f_.object(skin, "attachments");
    if (!f_.ok()) return false;
    // A skin without attachments is read as an empty one, not as an error.
    if (!readSkin(name, attachments ? *attachments : Json::object())) return false;
  }
  return true;
}

bool SkeletonReader::readSkin(const std::string& name, const Json& attachments) {
  // Other skins are counted in the notes and their content is not looked at, so it can neither
  // fail the read nor use up the attachment cap.
  if (name != "default") {
    note("skins other than the default skin", name);
    return true;
  }
  f_.setContext("skin 'default'");
  if (!attachments.is_object()) return f_.fail("is not an object");
  for (const auto& [slotName, entries] : attachments.items()) {
    const int slot = slotIndex(slotName);
    if (slot < 0) return f_.fail(quoted("unknown slot", slotName));
    if (!entries.is_object()) return f_.fail(quoted("slot", slotName) + " is not an object");
    // The total runs over all slots and is checked before the entries are read, so an oversized
    // list is refused before it is stored.
    attachmentCount_ += entries.size();
    if (!withinCap(attachmentCount_, kMaxAttachments, "attachments")) return false;
    for (const auto& [key, value] : entries.items())
      if (!readAttachment(slot, key, value)) return false;
  }
  return true;
}

// Stores attachments of other types too, with only key and path filled in, so that a slot naming
// one still finds an index. The path falls back to the name, and the name to the key.
bool SkeletonReader::readAttachment(int slotIndex, const std::string& key, const Json& value) {
  SlotData& slot = out_.slots[size_t(slotIndex)];
  f_.setContext("attachment '" + slot.name + "/" + key + "'");
  if (!value.is_object()) return f_.fail("is not an object");
  AttachmentData a;
  a.key = key;
  const std::string type = f_.text(value, "type", "region");
  const std::string name = f_.text(value, "name", key);
  a.path = f_.text(value, "path", name);
  if (!f_.ok()) return false;
  a.region = type == "region";
  if (!a.region) {
    note(type + " attachments, not drawn", key);
  } else {
    // Checked by presence, since the default of 0 used below would otherwise hide a missing size.
    if (!JsonFields::member(value, "width") || !JsonFields::member(value, "height"))
      return f_.fail("needs a width and a height");
    a.x = f_.number(value, "x", 0) * scale_;
    a.y = f_.number(value, "y", 0) * scale_;
    a.rotation = f_.number(value, "rotation", 0);
    a.scaleX = f_.number(value, "scaleX", 1);
    a.scaleY = f_.number(value, "scaleY", 1);
    a.width = f_.number(value, "width", 0) * scale_;
    a.height = f_.number(value, "height", 0) * scale_;
    a.color = f_.color(value, "color", {});
    if (!f_.ok()) return false;
  }
  // emplace leaves an existing key alone and reports false. The index stored is the position the
  // push_back below fills.
  if (!attachments_[size_t(slotIndex)].emplace(key, int(slot.attachments.size())).second)
    return f_.fail("is listed twice");
  slot.attachments.push_back(std::move(a));
  return true;
}

void SkeletonReader::resolveSetupAttachments() {
  for (size_t i = 0; i < out_.slots.size(); ++i) {
    SlotData& slot = out_.slots[i];
    // A slot without a set-up name is left as it is; a name that is not found sets -1 and is
    // noted.
    if (setupNames_[i].empty()) continue;
    slot.setupAttachment = attachmentIndex(int(i), setupNames_[i]);
    if (slot.setupAttachment < 0) note("set-up attachments missing from the default skin", slot.name);
  }
}

void SkeletonReader::noteUnsupportedSections(const Json& root) {
  for (const char* section : {"ik", "transform", "path", "physics"}) {
    const Json* value = JsonFields::member(root, section);
    // An empty section loses nothing, so it is not noted.
    if (value && !value->empty()) note(std::string(section) + " constraints");
  }
}

void SkeletonReader::linkRegions() {
  // Without an atlas the regions stay unlinked and unnoted, instead of each one being reported as
  // missing.
  if (!out_.atlas) return;
  for (SlotData& slot : out_.slots)
    for (AttachmentData& a : slot.attachments)
      if (a.region && (a.atlasRegion = out_.atlas->findRegionIndex(a.path)) < 0)
        note("region attachments without an atlas region, not drawn", a.path);
}

int SkeletonReader::boneIndex(const std::string& name) const {
  const auto it = bones_.find(name);
  return it == bones_.end() ? -1 : it->second;
}

int SkeletonReader::slotIndex(const std::string& name) const {
  const auto it = slots_.find(name);
  return it == slots_.end() ? -1 : it->second;
}

int SkeletonReader::attachmentIndex(int slot, const std::string& key) const {
  const auto& names = attachments_[size_t(slot)];
  const auto it = names.find(key);
  return it == names.end() ? -1 : it->second;
}

// A count equal to the cap still passes.
bool SkeletonReader::withinCap(size_t count, size_t cap, const char* what) {
  if (count <= cap) return true;
  return f_.fail("has more than " + std::to_string(cap) + " " + what + ", more than a skeleton may have");
}

// Counts per kind and keeps the first example only, so a thousand similar problems still make one
// log line.
void SkeletonReader::note(const std::string& kind, const std::string& example) {
  Note& n = notes_[kind];
  if (n.count++ == 0) n.example = example;
}

// Three notes with first example 'arm' print as ('arm' and 2 more), a single one as ('arm'), and a
// kind without an example as its text alone.
void SkeletonReader::logNotes(std::string_view logName) const {
  for (const auto& [kind, n] : notes_) {
    std::string detail;
    if (!n.example.empty()) detail = " ('" + n.example + "'";
    if (!n.example.empty() && n.count > 1) detail += " and " + std::to_string(n.count - 1) + " more";
    if (!n.example.empty()) detail += ")";
    log("SKELETON: %.*s: %s%s", int(logName.size()), logName.data(), kind.c_str(), detail.c_str());
  }
}

}  // namespace eng::formats
