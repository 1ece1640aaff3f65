/*
 * Keeps one entry per picture with its texture and, once it is drawn into, its framebuffer.
 * source() uploads or reuses the texture, framebuffer() builds on source() and attaches that same
 * texture, and readBack() copies the result to memory. release() frees an entry's GL objects and
 * resets it, which also clears a refusal.
 */
#include "engine/render/gl/GlTextures.h"

#include "engine/base/Log.h"

namespace eng::gl {

GlTextures::GlTextures(const GlApi& gl) : gl_(gl) {
  gl_.GetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSide_);
  white_ = upload(Image(1, 1, packPixel(255, 255, 255, 255)));
}

GlTextures::~GlTextures() {
  forgetAll();
  gl_.DeleteTextures(1, &white_.id);
}

// There are no mipmaps, so the minifying filter must be one that needs none, or the texture would
// be incomplete. ES 2.0 also requires edge clamping for sizes that are not powers of two.
GlTexture GlTextures::upload(const Image& picture) {
  GlTexture t{0, picture.width, picture.height};
  gl_.GenTextures(1, &t.id);
  gl_.BindTexture(GL_TEXTURE_2D, t.id);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // Row 0 of the picture goes to t = 0; targets are drawn the same way up (see GlRenderer).
  gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, picture.width, picture.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, picture.pixels.data());
  return t;
}

// Only the size and the storage address are compared, so pixels changed in place are uploaded
// again only after forget().
bool GlTextures::current(const Entry& e, const Image& picture) const {
  if (e.texture.width != picture.width || e.texture.height != picture.height) return false;
  // A framebuffer's texture holds what was drawn, whatever the memory copy says.
  return e.framebuffer || e.data == picture.pixels.data();
}

std::optional<GlTexture> GlTextures::source(const Image& picture) {
  if (picture.empty() || picture.pixels.size() != size_t(picture.width) * size_t(picture.height))
    return std::nullopt;
  Entry& e = entries_[&picture];
  if (e.refused) return std::nullopt;
  if (e.texture.id && current(e, picture)) return e.texture;
  // Frees a stale copy, if there is one, along with its framebuffer.
  release(e);
  if (picture.width > maxSide_ || picture.height > maxSide_) {
    log("GL: a %dx%d picture exceeds the GPU's %d texels a side; it is not drawn", picture.width,
        picture.height, maxSide_);
    e.refused = true;
    return std::nullopt;
  }
  e.texture = upload(picture);
  e.data = picture.pixels.data();
  return e.texture;
}

GLuint GlTextures::framebuffer(Image& target) {
  // Makes sure the entry holds a texture of the current size before it is attached.
  if (!source(target)) return 0;
  Entry& e = entries_[&target];
  if (e.framebuffer) return e.framebuffer;
  gl_.GenFramebuffers(1, &e.framebuffer);
  gl_.BindFramebuffer(GL_FRAMEBUFFER, e.framebuffer);
  gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, e.texture.id, 0);
  if (gl_.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    log("GL: cannot draw into a %dx%d picture; it is not drawn into", target.width,
        target.height);
    release(e);
    // Set after release(), which resets the whole entry.
    e.refused = true;
    return 0;
  }
  return e.framebuffer;
}

void GlTextures::readBack(Image& target) {
  auto it = entries_.find(&target);
  if (it == entries_.end() || !it->second.framebuffer || !current(it->second, target)) return;
  gl_.BindFramebuffer(GL_FRAMEBUFFER, it->second.framebuffer);
  gl_.PixelStorei(GL_PACK_ALIGNMENT, 4);
  // Row 0 is at the bottom of the framebuffer and is read first, so the rows need no flipping.
  gl_.ReadPixels(0, 0, target.width, target.height, GL_RGBA, GL_UNSIGNED_BYTE,
                 target.pixels.data());
  it->second.data = target.pixels.data();
}

void GlTextures::release(Entry& e) {
  if (e.framebuffer) gl_.DeleteFramebuffers(1, &e.framebuffer);
  if (e.texture.id) gl_.DeleteTextures(1, &e.texture.id);
  e = Entry{};
}

// Drops the copy without reading it back; the next use starts from the pixels in memory, even for
// a refused picture.
void GlTextures::forget(const Image& picture) {
  auto it = entries_.find(&picture);
  if (it == entries_.end()) return;
  release(it->second);
  entries_.erase(it);
}

// The white texture is not an entry and survives this; the destructor deletes it.
void GlTextures::forgetAll() {
  for (auto& [picture, e] : entries_) release(e);
  entries_.clear();
}

}  // namespace eng::gl
