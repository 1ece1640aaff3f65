#pragma once
// The same frames drawn by pixman into a buffer of our own layout, for timing and checking.

#include <pixman.h>

#include <vector>

#include "bench/RasterFrames.h"

namespace bench {

class PixmanPeer {
 public:
  explicit PixmanPeer(const Frame& frame);
  ~PixmanPeer();
  PixmanPeer(const PixmanPeer&) = delete;
  PixmanPeer& operator=(const PixmanPeer&) = delete;

  void draw();
  eng::Image frame() const;

 private:
  struct Step {
    pixman_image_t* source;
    pixman_image_t* mask;  // null when opaque and untinted
    pixman_op_t op;
    bool transformed;
    pixman_transform transform;
    int srcX, srcY, x, y, w, h;
  };
  const Frame& frame_;
  std::vector<uint32_t> buffer_;
  pixman_image_t* target_ = nullptr;
  pixman_image_t* black_ = nullptr;
  std::vector<pixman_image_t*> images_;  // per picture: blended, and opaque as x8 for copies
  std::vector<pixman_image_t*> opaqueImages_;
  std::vector<pixman_image_t*> masks_;
  std::vector<Step> steps_;
};

}  // namespace bench
