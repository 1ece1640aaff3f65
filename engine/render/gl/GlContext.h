#pragma once
// An off-screen OpenGL context through EGL, for drawing without a display: surfaceless where
// the driver offers it, else on a small pbuffer. GLES 2.0 is preferred; desktop GL 2.1 stands
// in where ES is missing. The context is current on the creating thread while it lives.

#include <memory>
#include <optional>
#include <string>

namespace eng::gl {

enum class GlFlavor { Es2, Desktop21 };

// Looks up a GL entry point by name; nullptr when the driver lacks it.
using ProcLoader = void* (*)(const char* name);

class GlContext {
 public:
  // A new context made current, trying ES 2.0 and then desktop GL 2.1 unless `only` names one.
  // When no context can be made, nullptr and one log line saying why.
  static std::unique_ptr<GlContext> createOffscreen(std::optional<GlFlavor> only = {});
  ~GlContext();
  GlContext(const GlContext&) = delete;
  GlContext& operator=(const GlContext&) = delete;

  GlFlavor flavor() const { return flavor_; }
  bool makeCurrent() const;
  static ProcLoader loader();

 private:
  GlContext() = default;
  void* display_ = nullptr;
  void* context_ = nullptr;
  void* surface_ = nullptr;  // stays null when surfaceless
  GlFlavor flavor_ = GlFlavor::Es2;
};

}  // namespace eng::gl
