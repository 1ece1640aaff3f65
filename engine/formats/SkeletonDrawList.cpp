/*
 * Turns a SkeletonPose into rasterizer input. buildDrawList walks the slots in order, takes the
 * shown attachment and the colour from the pose, and joins the step from atlas pixels to
 * attachment space with the bone's world transform into one matrix per item; toImageDraw then adds
 * the target transform and opacity. skeletonBounds walks the same slots but measures the quads
 * without consulting the atlas.
 */
#include "engine/formats/SkeletonDrawList.h"

#include <algorithm>
#include <optional>

namespace eng {
namespace {

// Region pixels (u, v) → the attachment's own space, or nothing if the region cannot draw.
std::optional<Affine> regionToAttachment(const AtlasRegion& r, const AttachmentData& a) {
  if (r.width <= 0 || r.height <= 0 || r.originalWidth <= 0 || r.originalHeight <= 0) return std::nullopt;
  // Points per original pixel. A 50-point quad over an untrimmed width of 100 gives kx = 0.5, and
  // with offsetX = 10 the trimmed region's left edge falls at -25 + 5 = -20. offsetY counts up
  // from the bottom, so the top edge needs the region's height added.
  const float kx = a.width / r.originalWidth, ky = a.height / r.originalHeight;
  // Upright region pixels (s right, t down) to the attachment's space (y up, centred).
  const Affine upright{kx, 0, 0, -ky, -a.width / 2 + r.offsetX * kx, -a.height / 2 + (r.offsetY + float(r.height)) * ky};
  if (!r.rotated) return upright;
  // Packed turned 90° counter-clockwise: page (u, v) holds upright (s, t) = (width - v, u).
  const Affine unturn{0, 1, -1, 0, float(r.width), 0};
  // The right factor acts first. For width 30 the packed corner (0, 0) becomes upright (30, 0),
  // the top right.
  return upright * unturn;
}

bool liesOn(const PixelRect& rect, const Image& image) {
  return rect.x + rect.w <= float(image.width) && rect.y + rect.h <= float(image.height);
}

Color4 operator*(const Color4& p, const Color4& q) { return {p.r * q.r, p.g * q.g, p.b * q.b, p.a * q.a}; }

}  // namespace

BlendFunc blendFor(SlotBlend blend) {
  switch (blend) {
    case SlotBlend::Additive: return {BlendFactor::One, BlendFactor::One};
    case SlotBlend::Multiply: return {BlendFactor::DstColor, BlendFactor::OneMinusSrcAlpha};
    case SlotBlend::Screen: return {BlendFactor::One, BlendFactor::OneMinusSrcColor};
    case SlotBlend::Normal: break;
  }
  return BlendFunc::normal();
}

// The factors act from right to left: scale, rotate, move to the place on the bone, then the
// bone's own transform.
Affine attachmentToSkeleton(const Affine& boneWorld, const AttachmentData& a) {
  // Affine::rotation turns clockwise; the file's angles run counter-clockwise.
  return boneWorld * Affine::translation(a.x, a.y) * Affine::rotation(-a.rotation) * Affine::scaling(a.scaleX, a.scaleY);
}

void buildDrawList(const SkeletonPose& pose, std::vector<SkeletonDrawItem>& out) {
  out.clear();
  const SkeletonData& data = pose.data();
  const auto& regions = data.atlas->regions();
  for (size_t s = 0; s < data.slots.size(); ++s) {
    const SlotData& slot = data.slots[s];
    const int shown = pose.slotAttachment(int(s));
    if (shown < 0) continue;
    const AttachmentData& a = slot.attachments[size_t(shown)];
    if (!a.region || a.atlasRegion < 0) continue;
    const AtlasRegion& region = regions[size_t(a.atlasRegion)];
    const Image& page = data.atlas->pages()[size_t(region.page)].texture->image();
    const auto toAttachment = regionToAttachment(region, a);
    if (page.empty() || !toAttachment || !liesOn(region.pageRect(), page)) continue;
    out.push_back({&page, region.pageRect(), region.rotated,
                   attachmentToSkeleton(pose.boneWorlds()[size_t(slot.bone)], a) * *toAttachment,
                   pose.slotColor(int(s)) * a.color, blendFor(slot.blend), int(s)});
  }
}

std::vector<SkeletonDrawItem> buildDrawList(const SkeletonPose& pose) {
  std::vector<SkeletonDrawItem> items;
  buildDrawList(pose, items);
  return items;
}

ImageDraw toImageDraw(const SkeletonDrawItem& item, const Affine& skeletonToTarget, float opacity) {
  ImageDraw draw;
  draw.source = item.page;
  draw.sourceRect = item.source;
  draw.toTarget = skeletonToTarget * item.quad;
  draw.color = item.color;
  // The colour has straight alpha, so opacity goes into a alone and r, g and b stay as they are.
  draw.color.a *= opacity;
  draw.blend = item.blend;
  return draw;
}

Rect skeletonBounds(const SkeletonPose& pose) {
  const SkeletonData& data = pose.data();
  bool any = false;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  for (size_t s = 0; s < data.slots.size(); ++s) {
    const int shown = pose.slotAttachment(int(s));
    if (shown < 0) continue;
    const AttachmentData& a = data.slots[s].attachments[size_t(shown)];
    // atlasRegion is not tested, so a quad whose region the atlas lacks still counts here, though
    // buildDrawList skips it.
    if (!a.region) continue;
    const Affine m = attachmentToSkeleton(pose.boneWorlds()[size_t(data.slots[s].bone)], a);
    const Rect box = m.applyToRect(Rect(-a.width / 2, -a.height / 2, a.width, a.height));
    // The first box sets all four corners; growing from the initial zeros would pull the origin in
    // and turn 10 to 20 into 0 to 20.
    if (!any) x0 = box.minX(), y0 = box.minY(), x1 = box.maxX(), y1 = box.maxY();
    x0 = std::min(x0, box.minX()), y0 = std::min(y0, box.minY());
    x1 = std::max(x1, box.maxX()), y1 = std::max(y1, box.maxY());
    any = true;
  }
  return any ? Rect(x0, y0, x1 - x0, y1 - y0) : Rect();
}

}  // namespace eng
