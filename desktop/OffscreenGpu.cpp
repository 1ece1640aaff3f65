#include "desktop/OffscreenGpu.h"

#include "engine/base/Log.h"

namespace frontend {

std::unique_ptr<OffscreenGpu> OffscreenGpu::open() {
  std::unique_ptr<OffscreenGpu> gpu(new OffscreenGpu);
  gpu->context_ = eng::gl::GlContext::createOffscreen();
  if (!gpu->context_) return nullptr;  // the context has logged why
  gpu->renderer_ = eng::gl::GlRenderer::create(eng::gl::GlContext::loader(), gpu->context_->flavor());
  if (!gpu->renderer_) {
    eng::log("GL: the GPU back end cannot start; drawing stays in software");
    return nullptr;
  }
  return gpu;
}

// The back end's textures and framebuffers go while their context is current.
OffscreenGpu::~OffscreenGpu() {
  if (context_) context_->makeCurrent();
  renderer_.reset();
}

}  // namespace frontend
