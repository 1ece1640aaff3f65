// The four character rigs of the game. All share one simple humanoid: the root at the
// feet, hips, torso, head and two arms (plus legs), with region attachments sized from the
// body size the game expects. Items the game shows and hides (roses, dresses, jewellery,
// shoes, the ring) are slots with no set-up attachment, and no animation keys them, so the
// game's own settings are never overridden; face slots (eyes, mouth, blush) carry the
// attachment and colour keys instead.

#include <cmath>

#include "tools/assetgen/SkeletonRig.h"

namespace assetgen {
namespace {

// Body proportions as fractions of the figure's height H and width W.
struct Figure {
  float W, H;
  float hipY() const { return 0.46f * H; }
  float shoulderY() const { return 0.775f * H; }
  float neckY() const { return 0.79f * H; }
  float headH() const { return H - neckY(); }
  float armX() const { return 0.425f * W; }
  float armLength() const { return 0.34f * H; }
};

Rgba partColour(std::string_view rig, std::string_view part) {
  return colourForName(std::string(rig) + "/" + std::string(part));
}

// Eight clearly different hues for the eight items of a category; `offset` shifts the
// wheel per category so a dress and the shoes of the same number differ too.
Rgba itemColour(int n, float offset) {
  return colourFromHsv(float(n - 1) * 45 + offset, 0.75f, n % 2 ? 0.92f : 0.72f);
}

Attachment region(std::string name, float x, float y, float w, float h, Rgba colour,
                  RegionLook look = RegionLook::Plain) {
  Attachment a;
  a.name = std::move(name);
  a.x = x;
  a.y = y;
  a.width = w;
  a.height = h;
  a.colour = colour;
  a.look = look;
  return a;
}

Slot slot(std::string name, std::string bone, std::vector<Attachment> attachments, bool shown) {
  Slot s;
  s.name = std::move(name);
  s.bone = std::move(bone);
  if (shown && !attachments.empty()) s.setup = attachments.front().name;
  s.attachments = std::move(attachments);
  return s;
}

// An item slot: hidden in the set-up pose, one attachment of the slot's own name.
Slot item(const std::string& name, const std::string& bone, float x, float y, float w, float h,
          Rgba colour, RegionLook look = RegionLook::Plain) {
  return slot(name, bone, {region(name, x, y, w, h, colour, look)}, false);
}

struct Body {
  Rig rig;
  Figure f;
  std::vector<Slot> legs, torso, head, arms;  // slot groups, ordered later per rig
};

Body humanoid(std::string name, JsonLayout layout, float W, float H) {
  Body b;
  b.f = {W, H};
  const Figure& f = b.f;
  b.rig.name = std::move(name);
  b.rig.layout = layout;
  b.rig.x = -W / 2;
  b.rig.y = 0;
  b.rig.width = W;
  b.rig.height = H;
  const float torsoTop = f.neckY() - f.hipY();
  b.rig.bones = {
      {"root", "", 0, 0, 0, 0},
      {"hips", "root", 0, f.hipY(), 0, 0.05f * H},
      {"legL", "hips", -0.13f * W, 0, 0, f.hipY()},
      {"legR", "hips", 0.13f * W, 0, 0, f.hipY()},
      {"torso", "hips", 0, 0, 0, torsoTop},
      {"head", "torso", 0, torsoTop, 0, f.headH()},
      {"armL", "torso", -f.armX(), f.shoulderY() - f.hipY(), 0, f.armLength()},
      {"armR", "torso", f.armX(), f.shoulderY() - f.hipY(), 0, f.armLength()},
  };
  const std::string& n = b.rig.name;
  const float legH = f.hipY() - 0.02f * H;
  b.legs = {slot("legL", "legL", {region("leg_l", 0, -legH / 2, 0.17f * W, legH, partColour(n, "leg_l"))}, true),
            slot("legR", "legR", {region("leg_r", 0, -legH / 2, 0.17f * W, legH, partColour(n, "leg_r"))}, true)};
  const float torsoH = torsoTop + 0.02f * H;
  b.torso = {slot("torso", "torso",
                  {region("torso", 0, torsoTop - torsoH / 2, 0.56f * W, torsoH, partColour(n, "torso"))}, true)};
  const float hh = f.headH();
  const Rgba face = partColour(n, "head");
  b.head = {
      slot("head", "head", {region("head", 0, hh / 2, 0.46f * W, hh, face)}, true),
      slot("eyes", "head",
           {region("eyes", 0, 0.58f * hh, 0.22f * W, 0.03f * H, {40, 40, 60, 255}, RegionLook::Eyes),
            region("eyes_closed", 0, 0.58f * hh, 0.22f * W, 0.03f * H, {40, 40, 60, 255}, RegionLook::EyesClosed)},
           true),
      slot("mouth", "head",
           {region("mouth", 0, 0.3f * hh, 0.14f * W, 0.022f * H, {170, 40, 50, 255}, RegionLook::Mouth),
            region("mouth_smile", 0, 0.3f * hh, 0.2f * W, 0.03f * H, {190, 40, 60, 255}, RegionLook::Smile)},
           true),
      slot("blush", "head",
           {region("blush", 0, 0.42f * hh, 0.38f * W, 0.04f * H, {255, 120, 140, 180}, RegionLook::Blush)}, false),
  };
  const float L = f.armLength();
  b.arms = {slot("armL", "armL", {region("arm_l", 0, -L / 2, 0.15f * W, L, partColour(n, "arm_l"))}, true),
            slot("armR", "armR", {region("arm_r", 0, -L / 2, 0.15f * W, L, partColour(n, "arm_r"))}, true)};
  return b;
}

void append(std::vector<Slot>& to, const std::vector<Slot>& from) { to.insert(to.end(), from.begin(), from.end()); }

// The four rose slots, held at the end of `arm`.
std::vector<Slot> roses(const Figure& f, const std::string& arm) {
  struct Rose { const char* name; Rgba colour; };
  const Rose list[] = {{"rose/yellow", {240, 210, 40, 255}}, {"rose/pink", {245, 140, 190, 255}},
                       {"rose/red", {210, 30, 40, 255}}, {"rose/black", {45, 35, 40, 255}}};
  std::vector<Slot> out;
  for (const Rose& r : list)
    out.push_back(item(r.name, arm, 0, -f.armLength() - 0.06f * f.H, 0.2f * f.W, 0.17f * f.H, r.colour));
  return out;
}

Slot ring(const Figure& f, const std::string& arm) {
  return item("ring-used", arm, 0, -f.armLength() - 0.01f * f.H, 0.08f * f.W, 0.08f * f.W, {250, 220, 90, 255});
}

// Timeline helpers: keys are (time, value[, value], curve).
BoneTimeline rotate(std::string bone, std::vector<BoneKey> keys) {
  return {BoneTimeline::Rotate, std::move(bone), std::move(keys)};
}
BoneTimeline translate(std::string bone, std::vector<BoneKey> keys) {
  return {BoneTimeline::Translate, std::move(bone), std::move(keys)};
}
BoneTimeline scale(std::string bone, std::vector<BoneKey> keys) {
  return {BoneTimeline::Scale, std::move(bone), std::move(keys)};
}
BoneKey k(float t, float v, Curve c = {}) { return {t, v, 0, c}; }
BoneKey k2(float t, float x, float y, Curve c = {}) { return {t, x, y, c}; }
// A seamless loop: value a at 0 and at `period`, b halfway, eased both ways.
BoneTimeline swing(BoneTimeline::Kind kind, std::string bone, float period, float a, float b) {
  if (kind == BoneTimeline::Translate)
    return translate(std::move(bone), {k2(0, 0, a, easeInOut()), k2(period / 2, 0, b, easeInOut()), k2(period, 0, a)});
  return rotate(std::move(bone), {k(0, a, easeInOut()), k(period / 2, b, easeInOut()), k(period, a)});
}
SlotTimeline attachments(std::string slot, std::vector<AttachmentKey> keys) {
  SlotTimeline t;
  t.slot = std::move(slot);
  t.attachment = std::move(keys);
  return t;
}
SlotTimeline colours(std::string slot, std::vector<ColourKey> keys) {
  SlotTimeline t;
  t.slot = std::move(slot);
  t.colour = std::move(keys);
  return t;
}
SlotTimeline blink(float period, float at) {
  return attachments("eyes", {{0, "eyes"}, {at, "eyes_closed"}, {at + 0.15f, "eyes"}, {period, "eyes"}});
}

constexpr auto R = BoneTimeline::Rotate;
constexpr auto T = BoneTimeline::Translate;

Animation idle(float period, float sway, float blinkAt) {
  return {"Idle_EB",
          {swing(R, "torso", period, 0, sway), swing(R, "head", period, 0, -1.5f * sway),
           swing(R, "armL", period, 0, -2 * sway), swing(R, "armR", period, 0, 2 * sway),
           swing(T, "hips", period, 0, 3)},
          {blink(period, blinkAt)}};
}

// Jumping for joy with both arms up; the head nods in steps.
Animation happy(float period, const std::string& blushColourSlot, bool rgbaPulse) {
  const float q = period / 4;
  Animation a{"Happy_EB",
              {translate("hips", {k2(0, 0, 0, easeOut()), k2(q, 0, 14, easeInOut()), k2(2 * q, 0, 0, easeOut()),
                                  k2(3 * q, 0, 14, easeInOut()), k2(period, 0, 0)}),
               swing(R, "armL", period, -140, -160), swing(R, "armR", period, 140, 160),
               rotate("head", {k(0, 0, steppedCurve()), k(q, 5, steppedCurve()), k(2 * q, 0, steppedCurve()),
                               k(3 * q, -5, steppedCurve()), k(period, 0)})},
              {attachments("mouth", {{0, "mouth_smile"}}), attachments(blushColourSlot, {{0, "blush"}})}};
  if (rgbaPulse)
    a.slots.push_back(colours(blushColourSlot,
                              {{0, "ffffffff", easeInOut()}, {period / 2, "ffffff80", easeInOut()}, {period, "ffffffff", {}}}));
  return a;
}

Rig boy() {
  Body b = humanoid("boy", JsonLayout::V38, 220, 520);
  Rig& r = b.rig;
  append(r.slots, b.legs);
  append(r.slots, b.torso);
  append(r.slots, b.head);
  append(r.slots, b.arms);
  append(r.slots, roses(b.f, "armL"));  // he hands the rose to the girl on his left
  r.animations = {
      idle(2.0f, 2, 1.5f),
      {"Rose_EB",
       {swing(R, "armL", 2.0f, -55, -62), swing(R, "torso", 2.0f, 1.5f, -1), swing(R, "head", 2.0f, -4, -1),
        swing(T, "hips", 2.0f, 0, 2)},
       {blink(2.0f, 1.2f), attachments("mouth", {{0, "mouth_smile"}})}},
      {"Give_Rose_1",
       {rotate("armL", {k(0, -55, easeInOut()), k(0.6f, -85, easeOut()), k(1.0f, -88)}),
        rotate("torso", {k(0, 0, easeInOut()), k(1.0f, 6)}),
        rotate("head", {k(0, 0, steppedCurve()), k(0.5f, 4)}),
        translate("hips", {k2(0, 0, 0), k2(1.0f, -6, 0)})},  // a linear first key at rest: "{}"
       {}},
      {"Give_Rose_2",
       {rotate("armL", {k(0, -88, easeInOut()), k(0.5f, -92, easeInOut()), k(1.5f, -10)}),
        rotate("torso", {k(0, 6, easeInOut()), k(1.5f, 0)}),
        translate("hips", {k2(0, -6, 0, easeInOut()), k2(1.5f, 0, 0)})},
       {attachments("mouth", {{0, "mouth"}, {1.0f, "mouth_smile"}})}},
      happy(1.2f, "blush", true),
  };
  return r;
}

Rig girl() {
  Body b = humanoid("girl", JsonLayout::V38, 220, 520);
  Rig& r = b.rig;
  append(r.slots, b.legs);
  append(r.slots, b.torso);
  append(r.slots, b.head);
  append(r.slots, b.arms);
  append(r.slots, roses(b.f, "armR"));  // she takes it with the hand towards the boy
  Animation happyGirl = happy(1.2f, "blush", false);
  happyGirl.bones[2] = swing(R, "armR", 1.2f, 30, 40);  // the rose hand stays low
  r.animations = {
      idle(2.0f, -1.5f, 0.9f),
      {"Take_Rose_1",
       {rotate("armR", {k(0, 0, easeInOut()), k(0.6f, 70, easeOut()), k(1.0f, 75)}),
        rotate("torso", {k(0, 0, easeInOut()), k(1.0f, -5)}), rotate("head", {k(0, 0, easeInOut()), k(1.0f, -4)})},
       {}},
      {"Take_Rose_2",
       {rotate("armR", {k(0, 75, easeInOut()), k(0.6f, 60, easeInOut()), k(1.5f, 30)}),
        rotate("torso", {k(0, -5, easeInOut()), k(1.5f, 0)}), rotate("head", {k(0, -4, easeInOut()), k(1.5f, 2)})},
       {attachments("mouth", {{0, "mouth"}, {0.8f, "mouth_smile"}}),
        attachments("blush", {{0, std::nullopt}, {0.8f, "blush"}})}},
      happyGirl,
  };
  return r;
}

Rig girlStand() {
  Body b = humanoid("girl_stand", JsonLayout::V4, 260, 650);
  const Figure& f = b.f;
  Rig& r = b.rig;
  const float W = f.W, H = f.H;
  append(r.slots, b.legs);
  for (int n = 1; n <= 8; ++n)  // shoes over the feet
    r.slots.push_back(item("shoe" + std::to_string(n), "root", 0, 0.095f * H, 0.52f * W, 0.09f * H, itemColour(n, 30)));
  append(r.slots, b.torso);
  // Dresses from the knees to the neck; every numbered dress above the default one,
  // because level 5 draws a chosen dress together with it.
  const float dressBottom = 0.30f * H - f.hipY(), dressTop = f.neckY() - f.hipY();
  const float dressH = dressTop - dressBottom, dressY = (dressTop + dressBottom) / 2;
  r.slots.push_back(slot("dressD", "torso",
                         {region("dressD", 0, dressY, 0.92f * W, dressH, {200, 200, 210, 255})}, true));
  for (int n = 1; n <= 8; ++n)
    r.slots.push_back(item("dress" + std::to_string(n), "torso", 0, dressY, 0.92f * W, dressH, itemColour(n, 0)));
  append(r.slots, b.head);
  // Earrings hang at both ears (x ±0.15 W) below the eyes.
  for (int n = 1; n <= 8; ++n)
    r.slots.push_back(item("earing" + std::to_string(n), "head", 0, 0.34f * f.headH(), 0.3f * W + 16, 0.045f * H,
                           itemColour(n, 20), RegionLook::EarPair));
  for (int n = 1; n <= 8; ++n)  // necklaces above the dress, at the neck
    r.slots.push_back(item("necklace" + std::to_string(n), "torso", 0, dressTop - 0.015f * H, 0.36f * W, 0.05f * H,
                           itemColour(n, 10)));
  append(r.slots, b.arms);
  r.slots.push_back(ring(f, "armR"));
  r.animations = {
      idle(2.4f, 1.5f, 1.9f),
      {"ring_1",
       {rotate("armR", {k(0, 0, easeInOut()), k(0.5f, 65, easeOut()), k(0.7f, 60)}),
        rotate("head", {k(0, 0, easeInOut()), k(0.7f, -5)}), rotate("torso", {k(0, 0, easeInOut()), k(0.7f, -3)})},
       {attachments("mouth", {{0, "mouth"}, {0.4f, "mouth_smile"}})}},
      {"Ring_Idle",
       {swing(R, "armR", 2.0f, 60, 52), swing(R, "head", 2.0f, -5, -2), swing(T, "hips", 2.0f, 0, 2)},
       {blink(2.0f, 1.4f), attachments("mouth", {{0, "mouth_smile"}}), attachments("blush", {{0, "blush"}}),
        colours("blush", {{0, "ffffffff", {}}, {1.0f, "ffffff99", {}}, {2.0f, "ffffffff", {}}})}},
  };
  return r;
}

Rig boyStand() {
  Body b = humanoid("boy_stand", JsonLayout::V4, 300, 850);
  Rig& r = b.rig;
  r.atlasScale = 0.5f;  // the page is packed at half the skeleton's size
  append(r.slots, b.legs);
  append(r.slots, b.torso);
  append(r.slots, b.head);
  append(r.slots, b.arms);
  r.slots.push_back(ring(b.f, "armL"));  // offered to the girl on his left
  r.animations = {
      idle(2.4f, -1.2f, 0.7f),
      {"ring_1",
       {rotate("armL", {k(0, 0, easeInOut()), k(0.5f, -70, easeOut()), k(0.7f, -65)}),
        rotate("torso", {k(0, 0, easeInOut()), k(0.7f, 5)}),
        translate("hips", {k2(0, 0, 0, easeInOut()), k2(0.7f, -8, 0)})},
       {}},
      {"Laugh",
       {rotate("torso", {k(0, 0, steppedCurve()), k(0.2f, 3, steppedCurve()), k(0.4f, 0, steppedCurve()),
                         k(0.6f, 3, steppedCurve()), k(0.8f, 0)}),
        rotate("head", {k(0, 0, easeInOut()), k(0.4f, 8, easeInOut()), k(0.8f, 0)}),
        scale("head", {k2(0, 1, 1, easeInOut()), k2(0.4f, 1.05f, 1.05f, easeInOut()), k2(0.8f, 1, 1)}),
        swing(T, "hips", 0.8f, 0, 4)},
       {attachments("mouth", {{0, "mouth_smile"}, {0.2f, "mouth"}, {0.4f, "mouth_smile"}, {0.6f, "mouth"}})}},
      happy(1.2f, "blush", true),
  };
  return r;
}

Rig plainFigure(std::string_view stem) {
  Body b = humanoid(std::string(stem), JsonLayout::V38, 200, 500);
  Rig& r = b.rig;
  append(r.slots, b.legs);
  append(r.slots, b.torso);
  append(r.slots, b.head);
  append(r.slots, b.arms);
  r.animations = {idle(2.0f, 2, 1.5f)};
  return r;
}

}  // namespace

Rig rigFor(std::string_view stem, bool* known) {
  if (known) *known = true;
  if (stem == "boy") return boy();
  if (stem == "girl") return girl();
  if (stem == "girl_stand") return girlStand();
  if (stem == "boy_stand") return boyStand();
  if (known) *known = false;
  return plainFigure(stem);
}

}  // namespace assetgen
