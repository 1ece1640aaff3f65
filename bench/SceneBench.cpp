// Frame cost of each scene headless at 1024 x 768: one frame of update (input, timers,
// actions) plus drawing into the framebuffer, the work the window front end adds presenting
// to. Also a scripted walk through the shell, and the whole game's play-through script, both
// without drawing.
//
// Run from the release preset: build/release/bench/scene_bench
// (repetitions report the median of the per-repetition means).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "app/GameApplication.h"
#include "desktop/Script.h"
#include "desktop/ScriptRunner.h"
#include "engine/base/Log.h"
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

  Booted() {
    eng::setLogEcho(false);
    game::resetGlobalsForNewProcess();
    data = (std::filesystem::temp_directory_path() / "tarnwick-bench").string();
    std::filesystem::remove_all(data);
    eng::EngineOptions options;
    options.assetRoot = TARNWICK_PACK_DIR;
    options.dataDirectory = data;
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
  if (which == 0) return d.wait(1);
  d.wait(11);
  if (which == 1) return;
  Level = 5;
  d.tap({533, 473});
  d.wait(11.5);
  if (which == 2) return;
  static constexpr eng::Vec2 cards[6] = {{}, {190, 414}, {515, 293}, {809, 468}, {189, 155}, {810, 130}};
  d.tap(cards[which - 2]);
  d.wait(1.5);
}

void BM_SceneFrame(benchmark::State& state) {
  Booted game;
  reach(game, int(state.range(0)));
  eng::Director& director = game.engine->director();
  eng::Image frame(1024, 768);
  for (auto _ : state) {
    director.tick(director.getAnimationInterval());
    director.render(frame);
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

void BM_ScriptedWalkThroughTheShell(benchmark::State& state) {
  for (auto _ : state) {
    Booted game;
    reach(game, 3);
    game.driver->keyBack();
    game.driver->wait(1);
  }
}
BENCHMARK(BM_ScriptedWalkThroughTheShell)->Unit(benchmark::kMillisecond)->Iterations(3);

// All five chapters as the shipped script plays them (166 s of game time).
void BM_PlayThroughScript(benchmark::State& state) {
  std::ifstream file(TARNWICK_SOURCE_DIR "/tools/scripts/play-through.script");
  const frontend::Script script = frontend::parseScript(file);
  for (auto _ : state) {
    Booted game;
    frontend::runScript(script, *game.driver, {});
  }
  state.counters["commands"] = double(script.commands.size());
}
BENCHMARK(BM_PlayThroughScript)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
