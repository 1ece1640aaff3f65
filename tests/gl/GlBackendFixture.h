#pragma once
// A GL context and back end per test, for each GL flavour, and the means to draw one list by
// both back ends. Skips when the machine can make no context of that flavour.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/render/DrawList.h"
#include "engine/render/gl/GlContext.h"
#include "engine/render/gl/GlRenderer.h"
#include "gl/DriverLeaks.h"
#include "support/NoisePicture.h"

namespace testing_support {

// Smooth colours with alpha, so that bilinear sampling shows small errors as small ones.
inline eng::Image gradient(int w, int h) {
  eng::Image img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int a = 128 + 127 * x / std::max(1, w - 1);
      img.at(x, y) = eng::packPixel(uint8_t(a * y / std::max(1, h - 1)), uint8_t(a * x / std::max(1, w - 1)),
                                    uint8_t(a / 2), uint8_t(a));
    }
  return img;
}

class GlBackendTest : public ::testing::TestWithParam<eng::gl::GlFlavor> {
 protected:
  void SetUp() override {
    context_ = eng::gl::GlContext::createOffscreen(GetParam());
    if (!context_) GTEST_SKIP() << "no GL context of this flavour on this machine";
    keepGlDriverLoaded();
    gl_ = eng::gl::GlRenderer::create(eng::gl::GlContext::loader(), context_->flavor());
    ASSERT_TRUE(gl_) << "the context works but the back end cannot start";
  }
  void TearDown() override {
    gl_.reset();  // while its context is still current
    context_.reset();
  }

  // Records with `record(list, target)` once per back end, each time into its own copy of
  // `start`; returns the software and the GPU pictures.
  using Recorder = std::function<void(eng::DrawList&, eng::Image* target)>;
  std::pair<eng::Image, eng::Image> drawBoth(const eng::Image& start, const Recorder& record) {
    eng::Image soft = start, gpu = start;
    eng::DrawList list;
    list.setTarget(&soft);
    record(list, &soft);
    eng::SoftwareBackend software(soft);
    software.execute(list);
    list.reset();
    list.setTarget(&gpu);
    record(list, &gpu);
    gl_->execute(list);
    gl_->readBack(gpu);
    gl_->forget(gpu);
    return {std::move(soft), std::move(gpu)};
  }

  std::unique_ptr<eng::gl::GlContext> context_;
  std::unique_ptr<eng::gl::GlRenderer> gl_;
};

inline std::string flavorName(const ::testing::TestParamInfo<eng::gl::GlFlavor>& info) {
  return info.param == eng::gl::GlFlavor::Es2 ? "Es2" : "Desktop21";
}

}  // namespace testing_support
