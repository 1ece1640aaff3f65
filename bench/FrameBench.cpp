// Frame cost in the window front end: one game frame (update), the director drawing it into the
// framebuffer (draw) and the framebuffer going to the window (present: texture upload, copy,
// swap), for the main menu and for level 1 at 1024 × 768. Needs a display; under a virtual one:
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/release/desktop/frame_bench
// Vsync is off so that presenting is measured, not the wait for the refresh. SDL_RENDER_DRIVER
// picks the SDL renderer (opengl, software, ...). Per-frame medians are reported as counters;
// the shares are of the total time over all measured frames.

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/GameApplication.h"
#include "desktop/Window.h"
#include "engine/base/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/HeadlessDriver.h"
#include "platform/GameGlobals.h"
#include "platform/HostBridge.h"

#ifndef TARNWICK_PACK_DIR
#define TARNWICK_PACK_DIR "assets"
#endif

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
  return v[v.size() / 2];
}

// The game booted on the placeholder pack with a data directory of its own, traced nowhere.
struct Game {
  Game() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tarnwick-bench-XXXXXX").string();
    if (char* made = ::mkdtemp(pattern.data())) dataDir = std::string(made) + "/";
    game::resetGlobalsForNewProcess();
    eng::setLogEcho(false);
    eng::setTraceSink(nullptr);
    eng::EngineOptions options;
    options.assetRoot = TARNWICK_PACK_DIR;
    options.dataDirectory = dataDir;
    engine = std::make_unique<eng::Engine>(options);
    app = std::make_unique<game::GameApplication>(host);
    driver = std::make_unique<eng::HeadlessDriver>(*engine, app.get());
    driver->launch();
  }
  ~Game() {
    driver.reset();
    engine.reset();
    app.reset();
    std::error_code ignored;
    if (!dataDir.empty()) std::filesystem::remove_all(dataDir, ignored);
  }
  std::string dataDir;
  game::TraceHost host;
  std::unique_ptr<eng::Engine> engine;
  std::unique_ptr<game::GameApplication> app;
  std::unique_ptr<eng::HeadlessDriver> driver;
};

void mainMenu(eng::HeadlessDriver& d) { d.wait(11.5); }

void levelOne(eng::HeadlessDriver& d) {
  d.wait(11);
  d.tap({533, 473});  // Play
  d.wait(11.5);
  d.tap({190, 414});  // level 1
  d.wait(1.5);
}

void frames(benchmark::State& state, void (*reach)(eng::HeadlessDriver&), const char* scene) {
  std::string error;
  frontend::Window::Settings settings;
  settings.vsync = false;
  auto window = frontend::Window::open(settings, &error);
  if (!window) {
    state.SkipWithError(("no window: " + error).c_str());
    return;
  }
  Game game;
  reach(*game.driver);
  eng::Director& director = game.engine->director();
  if (director.getRunningScene()->name() != scene) {
    state.SkipWithError(("the walk did not reach " + std::string(scene)).c_str());
    return;
  }
  const eng::Size size = director.getVisibleSize();
  eng::Image frame(int(size.width), int(size.height));

  std::vector<double> update, draw, present, total;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    director.tick(director.getAnimationInterval());
    const auto t1 = Clock::now();
    director.render(frame);
    const auto t2 = Clock::now();
    window->present(frame);
    const auto t3 = Clock::now();
    update.push_back(seconds(t1 - t0));
    draw.push_back(seconds(t2 - t1));
    present.push_back(seconds(t3 - t2));
    total.push_back(seconds(t3 - t0));
    state.SetIterationTime(total.back());
    SDL_PumpEvents();  // as the game loop does, outside the measured frame
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  double sumDraw = 0, sumPresent = 0, sumTotal = 0;
  for (size_t i = 0; i < total.size(); ++i) sumDraw += draw[i], sumPresent += present[i], sumTotal += total[i];
  state.counters["frame_ms"] = median(total) * 1e3;
  state.counters["update_ms"] = median(update) * 1e3;
  state.counters["draw_ms"] = median(draw) * 1e3;
  state.counters["present_ms"] = median(present) * 1e3;
  state.counters["draw_share"] = sumTotal > 0 ? sumDraw / sumTotal : 0;
  state.counters["present_share"] = sumTotal > 0 ? sumPresent / sumTotal : 0;
  state.SetLabel(window->rendererName());
}

void BM_WindowFrame_MainMenu(benchmark::State& state) { frames(state, mainMenu, "HelloWorld"); }
void BM_WindowFrame_Level1(benchmark::State& state) { frames(state, levelOne, "View1"); }

BENCHMARK(BM_WindowFrame_MainMenu)->UseManualTime()->Iterations(600)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowFrame_Level1)->UseManualTime()->Iterations(600)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
