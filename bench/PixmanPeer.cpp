/*
 * Turns a frame's draw list into ready pixman calls once, in the constructor, so draw() just
 * replays them and its time leaves out the wrapping, tinting and matrix work. The steps borrow
 * their images and masks from the lists that the destructor releases. The frame and its pictures
 * are referenced, not copied, so they must outlive the peer and their pixels must not move.
 */
#include "bench/PixmanPeer.h"

#include <algorithm>
#include <cmath>

namespace bench {

using namespace eng;

namespace {

// Shares the picture's pixels without copying; the const_cast holds because wrapped pictures serve
// as sources and are never drawn into.
pixman_image_t* wrap(const Image& img, pixman_format_code_t format) {
  return pixman_image_create_bits(format, img.width, img.height, const_cast<uint32_t*>(img.pixels.data()),
                                  img.width * 4);
}

bool opaque(const Image& img) {
  return std::all_of(img.pixels.begin(), img.pixels.end(), [](Pixel p) { return p >> 24 == 255; });
}

// Multiplying by 257 repeats the 8-bit level in both bytes: 0.5 rounds to 128 and gives 0x8080, 1
// gives 0xffff.
uint16_t wide(float v) { return uint16_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255) * 257); }

}  // namespace

// a8r8g8b8 read on our little-endian bytes R, G, B, A swaps red and blue on both sides
// alike, which changes no arithmetic; tints swap their red and blue to match.
PixmanPeer::PixmanPeer(const Frame& frame) : frame_(frame), buffer_(size_t(frame.width) * frame.height) {
  target_ = pixman_image_create_bits(PIXMAN_a8r8g8b8, frame.width, frame.height, buffer_.data(), frame.width * 4);
  const pixman_color_t black{0, 0, 0, 0xffff};
  black_ = pixman_image_create_solid_fill(&black);
  for (const Image& img : frame.pictures->images) {
    images_.push_back(wrap(img, PIXMAN_a8r8g8b8));
    pixman_image_set_filter(images_.back(), PIXMAN_FILTER_BILINEAR, nullptr, 0);
    // A null entry keeps this list's indices in step with images_.
    opaqueImages_.push_back(opaque(img) ? wrap(img, PIXMAN_x8r8g8b8) : nullptr);
    if (opaqueImages_.back()) pixman_image_set_filter(opaqueImages_.back(), PIXMAN_FILTER_BILINEAR, nullptr, 0);
  }
  for (const ImageDraw& d : frame.draws) {
    const size_t picture = size_t(d.source - frame.pictures->images.data());
    Step s{};
    const Color4 c = d.color;
    pixman_image_t* mask = nullptr;
    if (!(c.r == 1 && c.g == 1 && c.b == 1 && c.a == 1)) {
      const pixman_color_t colour{wide(c.b * c.a), wide(c.g * c.a), wide(c.r * c.a), wide(c.a)};
      mask = pixman_image_create_solid_fill(&colour);
      // A coloured tint scales each channel by its own mask channel; a plain fade needs the mask's
      // alpha alone.
      if (!(c.r == 1 && c.g == 1 && c.b == 1)) pixman_image_set_component_alpha(mask, 1);
      masks_.push_back(mask);
    }
    s.mask = mask;
    const Affine& m = d.toTarget;
    const PixelRect r = d.sourceRect;
    if (m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1 && m.tx == std::floor(m.tx) && m.ty == std::floor(m.ty)) {
      s.srcX = int(r.x);
      s.srcY = int(r.y);
      s.x = int(m.tx);
      s.y = int(m.ty);
      s.w = r.w > 0 ? int(r.w) : d.source->width;
      s.h = r.h > 0 ? int(r.h) : d.source->height;
    } else {
      // pixman maps target to source, so it takes the inverse transform.
      const Affine inv = m.inverse();
      pixman_f_transform f;
      pixman_f_transform_init_identity(&f);
      f.m[0][0] = inv.a;
      f.m[0][1] = inv.c;
      // The rectangle's origin is added after the inverse. At scale 2 with tx 10 and r.x 5, target
      // x 20 maps to 10 - 5 + 5 = 10, five texels into the rectangle.
      f.m[0][2] = inv.tx + r.x;
      f.m[1][0] = inv.b;
      f.m[1][1] = inv.d;
      f.m[1][2] = inv.ty + r.y;
      pixman_transform_from_pixman_f_transform(&s.transform, &f);
      s.transformed = true;
      const float w = r.w > 0 ? r.w : float(d.source->width), h = r.h > 0 ? r.h : float(d.source->height);
      const Rect box = m.applyToRect(Rect(0, 0, w, h));
      // The box is clipped to the target; one wholly outside ends with a width or height of zero
      // or less, which draw() skips.
      s.x = std::max(0, int(std::floor(box.minX())));
      s.y = std::max(0, int(std::floor(box.minY())));
      s.w = std::min(frame.width, int(std::ceil(box.maxX()))) - s.x;
      s.h = std::min(frame.height, int(std::ceil(box.maxY()))) - s.y;
      s.srcX = s.x;
      s.srcY = s.y;
    }
    // An opaque picture is a plain copy for pixman (its best case), where nothing of the
    // target shows around it: untransformed, or the background of a frame without a clear.
    const bool copy = !mask && opaqueImages_[picture] && (!s.transformed || !frame.clears);
    s.source = copy ? opaqueImages_[picture] : images_[picture];
    s.op = copy ? PIXMAN_OP_SRC : PIXMAN_OP_OVER;
    steps_.push_back(s);
  }
}

PixmanPeer::~PixmanPeer() {
  for (auto* list : {&images_, &opaqueImages_, &masks_})
    for (pixman_image_t* i : *list)
      if (i) pixman_image_unref(i);
  pixman_image_unref(black_);
  pixman_image_unref(target_);
}

void PixmanPeer::draw() {
  if (frame_.clears)
    pixman_image_composite32(PIXMAN_OP_SRC, black_, nullptr, target_, 0, 0, 0, 0, 0, 0, frame_.width, frame_.height);
  for (const Step& s : steps_) {
    if (s.w <= 0 || s.h <= 0) continue;
    // Steps share source images, so each sets its own transform, and null clears one left by an
    // earlier step.
    pixman_image_set_transform(s.source, s.transformed ? &s.transform : nullptr);
    pixman_image_composite32(s.op, s.source, s.mask, target_, s.srcX, s.srcY, 0, 0, s.x, s.y, s.w, s.h);
  }
}

Image PixmanPeer::frame() const {
  Image img(frame_.width, frame_.height);
  img.pixels = buffer_;
  return img;
}

}  // namespace bench
