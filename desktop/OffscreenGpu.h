#pragma once
// The GPU back end on an off-screen EGL context, for drawing headless with --renderer gpu:
// frames and screenshots are drawn by the GPU and read back. Built with the GL back end only.

#include <memory>

#include "engine/render/gl/GlContext.h"
#include "engine/render/gl/GlRenderer.h"

namespace frontend {

class OffscreenGpu {
 public:
  // Null, having logged why, when no context or back end can be made.
  static std::unique_ptr<OffscreenGpu> open();
  ~OffscreenGpu();

  eng::gl::GlRenderer& renderer() { return *renderer_; }

 private:
  OffscreenGpu() = default;
  std::unique_ptr<eng::gl::GlContext> context_;
  std::unique_ptr<eng::gl::GlRenderer> renderer_;
};

}  // namespace frontend
