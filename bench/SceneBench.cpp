// Frame cost of each scene headless at 1024 x 768: one frame of update (input, timers,
// actions) plus drawing into the framebuffer, the work the window front end adds presenting
// to. Each scene's drawing alone at three window sizes, on one thread and on all. Also a
// scripted walk through the shell, and the whole game's play-through script without
// drawing and drawing every frame.
//
// Run from the release preset: build/release/bench/scene_bench
// (repetitions report the median of the per-repetition means).

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <fstream>
#include <memory>

#include "app/GameApplication.h"
#include "desktop/Script.h"
#include "desktop/ScriptRunner.h"
#include "engine/base/Log.h"
#include "engine/render/RasterizerCache.h"
#include "engine/render/RasterizerThreads.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/HeadlessDriver.h"
#include "platform/GameGlobals.h"
#include "platform/HostBridge.h"

namespace {

struct Booted {
  std::string data;
  std::unique_ptr<eng::Engine> engine;
  game::TraceHost host;
  std::unique_ptr<game::GameApplication> app;
  std::unique_ptr<eng::HeadlessDriver> driver;

  explicit Booted(eng::Size size = {1024, 768}) {
    eng::setLogEcho(false);
    game::resetGlobalsForNewProcess();
    data = (std::filesystem::temp_directory_path() / "tarnwick-bench").string();
    std::filesystem::remove_all(data);
    eng::EngineOptions options;
    options.assetRoot = TARNWICK_PACK_DIR;
    options.dataDirectory = data;
    options.visibleSize = size;
    engine = std::make_unique<eng::Engine>(options);
    app = std::make_unique<game::GameApplication>(host);
    driver = std::make_unique<eng::HeadlessDriver>(*engine, app.get());
    driver->launch();
  }
  ~Booted() {
    driver.reset();
    engine.reset();
    std::filesystem::remove_all(data);
  }
};

// Brings the game to the scene under test: 0 loading screen, 1 main menu, 2 level selection,
// 3..7 levels 1..5 (all levels open).
void reach(Booted& game, int which) {
  eng::HeadlessDriver& d = *game.driver;
  // Taps are given at 1024 x 768; the layout stretches with the window.
  const eng::Size size = game.engine->director().getVisibleSize();
  auto at = [&](eng::Vec2 p) { return eng::Vec2{p.x * size.width / 1024, p.y * size.height / 768}; };
  if (which == 0) return d.wait(1);
  d.wait(11);
  if (which == 1) return;
  Level = 5;
  d.tap(at({533, 473}));
  d.wait(11.5);
  if (which == 2) return;
  static constexpr eng::Vec2 cards[6] = {{}, {190, 414}, {515, 293}, {809, 468}, {189, 155}, {810, 130}};
  d.tap(at(cards[which - 2]));
  d.wait(1.5);
}

void BM_SceneFrame(benchmark::State& state) {
  Booted game;
  reach(game, int(state.range(0)));
  eng::Director& director = game.engine->director();
  eng::Image frame(1024, 768);
  eng::ClearedRows cleared;  // kept with the frame, as a window keeps it
  for (auto _ : state) {
    director.tick(director.getAnimationInterval());
    director.render(frame, &cleared);
    benchmark::DoNotOptimize(frame.pixels.data());
  }
  state.SetLabel(director.getRunningScene() ? director.getRunningScene()->name() : "none");
}
// 300 frames (5 s of game time) a repetition, so the loading screen is still loading at the end.
BENCHMARK(BM_SceneFrame)
    ->DenseRange(0, 7)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Drawing alone, each scene at three window sizes on one thread and on all drawing threads:
// the scene advances a frame between draws (untimed), so that it draws as it plays.
void BM_SceneDraw(benchmark::State& state) {
  static constexpr eng::Size kSizes[3] = {{1024, 768}, {1920, 1080}, {2560, 1440}};
  const eng::Size size = kSizes[state.range(1)];
  eng::setDrawingThreads(int(state.range(2)));
  Booted game(size);
  reach(game, int(state.range(0)));
  eng::Director& director = game.engine->director();
  eng::Image frame(int(size.width), int(size.height));
  eng::ClearedRows cleared;
  for (auto _ : state) {
    director.tick(director.getAnimationInterval());
    const auto t0 = std::chrono::steady_clock::now();
    director.render(frame, &cleared);
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    benchmark::DoNotOptimize(frame.pixels.data());
  }
  // What the resampled copies of the scene's stretched pictures take, drawn frame after frame.
  state.counters["copies_MiB"] = double(eng::raster::resampledCopyBytes()) / (1024 * 1024);
  state.SetLabel(std::string(director.getRunningScene() ? director.getRunningScene()->name() : "none") + " " +
                 std::to_string(int(size.width)) + "x" + std::to_string(int(size.height)) + ", " +
                 std::to_string(eng::drawingThreads()) + " threads");
  eng::setDrawingThreads(0);
}
// Arguments: scene (as reach() counts), size (0 1024x768, 1 1920x1080, 2 2560x1440),
// threads (1, or 0 for one per hardware thread).
BENCHMARK(BM_SceneDraw)
    ->ArgsProduct({benchmark::CreateDenseRange(0, 7, 1), {0, 1, 2}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(120)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

void BM_ScriptedWalkThroughTheShell(benchmark::State& state) {
  for (auto _ : state) {
    Booted game;
    reach(game, 3);
    game.driver->keyBack();
    game.driver->wait(1);
  }
}
BENCHMARK(BM_ScriptedWalkThroughTheShell)->Unit(benchmark::kMillisecond)->Iterations(3);

// All five chapters as the shipped script plays them (166 s of game time), boot included,
// as game seconds per wall second: headless without drawing (arg 0), and drawing every
// frame at 1024 x 768 on one thread (1) and on all drawing threads (2).
void BM_PlayThroughScript(benchmark::State& state) {
  std::ifstream file(TARNWICK_SOURCE_DIR "/tools/scripts/play-through.script");
  const frontend::Script script = frontend::parseScript(file);
  const int mode = int(state.range(0));
  eng::setDrawingThreads(mode == 1 ? 1 : 0);
  double gameSeconds = 0, wallSeconds = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    Booted game;
    eng::Director& director = game.engine->director();
    eng::Image frame(1024, 768);
    eng::ClearedRows cleared;
    int64_t frames = 0;
    game.driver->setFrameObserver([&] {
      ++frames;
      if (mode != 0) director.render(frame, &cleared);
    });
    frontend::runScript(script, *game.driver, {});
    game.driver->setFrameObserver(nullptr);
    wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    gameSeconds += double(frames) * director.getAnimationInterval();
  }
  state.counters["commands"] = double(script.commands.size());
  state.counters["game_s_per_wall_s"] = gameSeconds / wallSeconds;
  state.SetLabel(mode == 0 ? "not drawing" : mode == 1 ? "drawing 1024x768, 1 thread" : "drawing 1024x768, all threads");
  eng::setDrawingThreads(0);
}
BENCHMARK(BM_PlayThroughScript)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
