#pragma once
// The GPU copies of pictures, keyed by the picture's address: a source picture is uploaded on
// first use and again only when its size or pixel storage changed; a picture drawn into gets a
// framebuffer whose texture then stands for it, also when it is drawn as a source. Private to
// the back end.

#include <optional>
#include <unordered_map>

#include "engine/render/Image.h"
#include "engine/render/gl/GlApi.h"

namespace eng::gl {

struct GlTexture {
  GLuint id = 0;
  int width = 0, height = 0;
};

class GlTextures {
 public:
  explicit GlTextures(const GlApi& gl);
  ~GlTextures();
  GlTextures(const GlTextures&) = delete;
  GlTextures& operator=(const GlTextures&) = delete;

  // The texture to sample `picture` from; nothing when it cannot be put on the GPU (logged
  // once per picture).
  std::optional<GlTexture> source(const Image& picture);
  // The framebuffer drawing into `target`, made on first use holding the picture's pixels;
  // 0 when it cannot be made (logged).
  GLuint framebuffer(Image& target);
  // Copies what was drawn into `target` back into its pixels; nothing when it was never a
  // target.
  void readBack(Image& target);
  void forget(const Image& picture);
  void forgetAll();
  // A 1 × 1 white texture, for fills.
  GlTexture white() const { return white_; }
  size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    GlTexture texture;
    GLuint framebuffer = 0;       // non-zero once the picture has been drawn into
    const Pixel* data = nullptr;  // the storage uploaded from, to notice a replaced picture
    bool refused = false;         // too large: logged once, never uploaded
  };
  GlTexture upload(const Image& picture);
  bool current(const Entry& e, const Image& picture) const;
  void release(Entry& e);

  const GlApi& gl_;
  GLint maxSide_ = 0;
  GlTexture white_;
  std::unordered_map<const Image*, Entry> entries_;
};

}  // namespace eng::gl
