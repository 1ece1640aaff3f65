// The GPU back end's work per frame for every scene: quads, draw calls and texture switches
// with batching off and on, and the time to draw a frame by each back end, side by side.
//
// Mesa's llvmpipe, where this usually runs, is a CPU renderer: its frame times say nothing
// about a device's GPU. The draw-call and texture-switch counts are what carries over.
//
// Run from the release preset: LIBGL_ALWAYS_SOFTWARE=1 build/release/bench/gpu_bench

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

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
  return 0;
}
