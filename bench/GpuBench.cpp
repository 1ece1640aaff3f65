// The GPU back end's work per frame for every scene: quads, draw calls and texture switches
// with batching off and on, and the time to draw a frame by each back end, side by side: off
// screen, then in two windows (one drawn by the GPU, one in software) with frames alternating
// between them, when there is a display.
//
// Mesa's llvmpipe, where this usually runs, is a CPU renderer: its frame times say nothing
// about a device's GPU. The draw-call and texture-switch counts are what carries over.
//
// Run from the release preset: LIBGL_ALWAYS_SOFTWARE=1 build/release/bench/gpu_bench, under a
// display (xvfb-run -s "-screen 0 1280x1024x24" for a virtual one) for the window half.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#ifdef TARNWICK_WITH_SDL
#include <SDL.h>

#include "desktop/Window.h"
#endif

#include "engine/render/gl/GlContext.h"
#include "engine/render/gl/GlRenderer.h"
#include "support/GameHarness.h"
#include "support/LevelFivePlay.h"
#include "support/LevelFourPlay.h"
#include "support/LevelOnePlay.h"
#include "support/LevelThreePlay.h"
#include "support/LevelTwoPlay.h"

namespace ts = testing_support;
using ts::GameHarness;

namespace {

struct Moment {
  const char* name;
  std::function<void(GameHarness&)> reach;
};

const std::vector<Moment>& moments() {
  static const std::vector<Moment> all = {
      {"loading screen", [](GameHarness& g) { g.driver().wait(0.1); }},
      {"main menu", [](GameHarness& g) { g.goToMainMenu(); }},
      {"level selection", [](GameHarness& g) { g.goToLevelSelection(); }},
      {"level 1 start", [](GameHarness& g) { ts::level1::enter(g); }},
      {"level 1 mid-play", [](GameHarness& g) { ts::level1::enter(g); ts::level1::placeBook(g); ts::level1::dustTheRoom(g); }},
      {"level 2 start", [](GameHarness& g) { ts::level2::enter(g); }},
      {"level 2 mid-play", [](GameHarness& g) { ts::level2::enter(g); ts::level2::brushTheMask(g); }},
      {"level 3 start", [](GameHarness& g) { ts::level3::enter(g); }},
      {"level 3 menu open", [](GameHarness& g) { ts::level3::enter(g); ts::level3::toggleMenu(g); ts::level3::chooseCategory(g, 1); }},
      {"level 4 start", [](GameHarness& g) { ts::level4::enter(g); }},
      {"level 4 mid-play", [](GameHarness& g) { ts::level4::enter(g); ts::level4::makeBatter(g); }},
      {"level 5 start", [](GameHarness& g) { ts::level5::enter(g); }},
      {"level 5 decorated", [](GameHarness& g) { ts::level5::enter(g); ts::level5::decorate(g); }},
  };
  return all;
}

template <class F>
double medianMs(int runs, F&& draw) {
  std::vector<double> ms;
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    draw();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(ms.begin(), ms.end());
  return ms[ms.size() / 2];
}

// Frame time in a window: the GPU drawing into its window's framebuffer and swapping, and the
// software rasterizer drawing a picture that SDL uploads and presents, frames alternating
// between the two windows so both see the same machine load.
void windowHalf() {
#ifdef TARNWICK_WITH_SDL
  // The software window presents through SDL's software renderer: an SDL GL renderer would make
  // its own context current under the GPU window's.
  setenv("SDL_RENDER_DRIVER", "software", 0);
  frontend::Window::Settings settings;
  settings.vsync = false;
  settings.gpu = true;
  settings.title = "gpu";
  std::string error;
  auto gpuWindow = frontend::Window::open(settings, &error);
  if (!gpuWindow) {
    std::printf("\nNo display (%s): the window half is skipped.\n", error.c_str());
    return;
  }
  if (!gpuWindow->gpu()) {
    std::printf("\nNo GL context for a window (%s): the window half is skipped.\n", gpuWindow->gpuFallback().c_str());
    return;
  }
  settings.gpu = false;
  settings.title = "software";
  auto softWindow = frontend::Window::open(settings, &error);
  if (!softWindow) {
    std::printf("\nNo second window (%s): the window half is skipped.\n", error.c_str());
    return;
  }
  std::printf("\nIn a window (%s, software shown by SDL's %s renderer), frames alternating; median ms of %d\n",
              gpuWindow->gpu()->description().c_str(), softWindow->rendererName().c_str(), 30);
  std::printf("Again: llvmpipe draws on the CPU, so these times say nothing about a device.\n\n");
  std::printf("%-20s | %9s %9s\n", "scene (1024x768)", "soft ms", "gpu ms");
  for (const Moment& m : moments()) {
    GameHarness game;
    eng::Director& director = game.engine().director();
    game.engine().setDrawBackend(gpuWindow->gpuBackend());
    m.reach(game);
    const eng::Size size = director.getVisibleSize();
    eng::Image frame(int(size.width), int(size.height));
    std::vector<double> soft, gpu;
    // A swap may return before the driver has drawn; the frame counts as done when GL is.
    auto finish = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
    auto time = [](auto&& draw) {
      const auto start = std::chrono::steady_clock::now();
      draw();
      return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    for (int i = 0; i < 30; ++i) {
      gpu.push_back(time([&] {
        gpuWindow->presentGpu(size, [&](int w, int h) { director.present(w, h); });
        if (finish) finish();
      }));
      // Nothing is destroyed between these draws, so the GPU's copies stay valid meanwhile.
      game.engine().setDrawBackend(nullptr);
      soft.push_back(time([&] {
        director.render(frame);
        softWindow->present(frame);
      }));
      game.engine().setDrawBackend(gpuWindow->gpuBackend());
    }
    std::sort(soft.begin(), soft.end());
    std::sort(gpu.begin(), gpu.end());
    std::printf("%-20s | %9.2f %9.2f\n", m.name, soft[soft.size() / 2], gpu[gpu.size() / 2]);
    game.engine().setDrawBackend(nullptr);
  }
#else
  std::printf("\nThis build has no window front end: the window half is skipped.\n");
#endif
}

}  // namespace

int main() {
  auto context = eng::gl::GlContext::createOffscreen();
  if (!context) return 1;
  auto gl = eng::gl::GlRenderer::create(eng::gl::GlContext::loader(), context->flavor());
  if (!gl) return 1;
  std::printf("GPU: %s\n", gl->description().c_str());
  std::printf("Mesa's llvmpipe is a CPU renderer: its times say nothing about a device; the counts do.\n");
  std::printf("GPU times include reading the frame back to memory.\n\n");
  std::printf("%-20s %6s | %10s %9s | %10s %9s | %9s %9s\n", "scene (1024x768)", "quads", "calls off",
              "switches", "calls on", "switches", "soft ms", "gpu ms");
  const int kRuns = 15;
  for (const Moment& m : moments()) {
    GameHarness game;
    game.engine().setDrawBackend(gl.get());
    m.reach(game);
    eng::Image frame(1024, 768);
    gl->setBatching(false);
    game.engine().director().render(frame);
    const eng::gl::FrameStats off = gl->stats();
    gl->setBatching(true);
    game.engine().director().render(frame);
    const eng::gl::FrameStats on = gl->stats();
    const double gpuMs = medianMs(kRuns, [&] { game.engine().director().render(frame); });
    // Nothing is destroyed between these draws, so the GPU's copies stay valid meanwhile.
    game.engine().setDrawBackend(nullptr);
    const double softMs = medianMs(kRuns, [&] { game.engine().director().render(frame); });
    game.engine().setDrawBackend(gl.get());
    std::printf("%-20s %6d | %10d %9d | %10d %9d | %9.2f %9.2f\n", m.name, on.quads, off.drawCalls,
                off.textureSwitches, on.drawCalls, on.textureSwitches, softMs, gpuMs);
  }
  // The window's context is GLX's (or Wayland's EGL): the off-screen one goes first.
  gl.reset();
  context.reset();
  windowHalf();
  return 0;
}
