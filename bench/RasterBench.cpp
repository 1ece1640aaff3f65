// The rasterizer against pixman on the frames of RasterFrames.cpp, at 1024x768, 1920x1080
// and 2560x1440. Within one repetition every frame is drawn by each renderer in turn, so
// that the machine's load falls on all of them alike; ratios are taken per repetition.
// Renderers: pixman (one thread), ours on one thread, ours on one thread without the
// pictures' caches, and ours on all drawing threads.
//
//   raster_bench [--reps N] [--size WxH] [--only TEXT]   (TEXT: part of a frame's name)
//
// Prints medians with the 25th–75th percentiles, and checks each of our frames against
// pixman's (a tolerance: edges and rounding differ) and the threaded frame against ours.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "bench/PixmanPeer.h"
#include "bench/RasterFrames.h"
#include "engine/render/RasterizerThreads.h"

using namespace eng;
using bench::Frame;

namespace {

struct Spread {
  double median = 0, p25 = 0, p75 = 0;
};

Spread spread(std::vector<double> v) {
  if (v.empty()) return {};
  std::sort(v.begin(), v.end());
  auto at = [&](double q) { return v[size_t(std::lround(q * double(v.size() - 1)))]; };
  return {at(0.5), at(0.25), at(0.75)};
}

double timeMs(const std::function<void()>& f) {
  const auto t0 = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

struct Difference {
  double mean = 0, overSixteen = 0;
};

Difference compare(const Image& a, const Image& b) {
  double sum = 0;
  size_t far = 0;
  for (size_t i = 0; i < a.pixels.size(); ++i) {
    int worst = 0;
    for (int shift = 0; shift < 32; shift += 8) {
      const int e = std::abs(int((a.pixels[i] >> shift) & 0xff) - int((b.pixels[i] >> shift) & 0xff));
      sum += e;
      worst = std::max(worst, e);
    }
    far += worst > 16;
  }
  return {sum / (a.pixels.size() * 4.0), double(far) / double(a.pixels.size())};
}

// Peers differ at quad edges (pixman fades border texels out, we clamp) and in rounding; a
// wrong transform, opacity or blend shows as a mean of several levels.
bool acceptable(const Difference& d) { return d.mean < 2.0 && d.overSixteen < 0.03; }

struct Renderer {
  const char* name;
  std::function<void()> draw;
  std::vector<double> ms;
};

bool runSize(int width, int height, int reps, int allThreads, const std::string& only) {
  std::printf("\n== %dx%d, %d repetitions; ours/pixman per repetition, median [p25-p75]\n", width, height, reps);
  std::printf("%-42s %17s %17s %17s %12s %12s %17s %6s\n", "frame", "ours 1T ms", "pixman ms", "ours/pixman",
              "no-cache/px", "ours N/px", "ours NT ms", "check");
  bool ok = true;
  for (const Frame& frame : bench::makeFrames(width, height)) {
    if (frame.name.find(only) == std::string::npos) continue;
    bench::PixmanPeer pixman(frame);
    const DrawList cached = bench::listOf(frame, true), uncached = bench::listOf(frame, false);
    // "ours" draws as a window does, with the pictures' resampled copies and what it knows
    // of the rows its last frame left cleared; "no caches" with neither.
    Image ours(width, height), plain(width, height), threaded(width, height);
    ClearedRows oursRows, threadedRows;
    std::vector<Renderer> renderers = {
        {"pixman", [&] { pixman.draw(); }, {}},
        {"ours", [&] { setDrawingThreads(1); drawList(ours, cached, &oursRows); }, {}},
        {"ours, no caches", [&] { setDrawingThreads(1); drawList(plain, uncached); }, {}},
        {"ours, all threads", [&] { setDrawingThreads(allThreads); drawList(threaded, cached, &threadedRows); }, {}},
    };
    // Warm: threads started, and drawn enough frames in a row for the resampled copies.
    for (int i = 0; i < raster::kFramesBeforeCopy; ++i)
      for (Renderer& r : renderers) r.draw();
    for (int rep = 0; rep < reps; ++rep)
      for (Renderer& r : renderers) r.ms.push_back(timeMs(r.draw));
    auto ratios = [&](const Renderer& r) {
      std::vector<double> out;
      for (int i = 0; i < reps; ++i) out.push_back(r.ms[size_t(i)] / renderers[0].ms[size_t(i)]);
      return spread(out);
    };
    const Spread p = spread(renderers[0].ms), o = spread(renderers[1].ms), n = spread(renderers[3].ms);
    const Spread ratio = ratios(renderers[1]), plainRatio = ratios(renderers[2]), threadRatio = ratios(renderers[3]);
    const Difference d = compare(ours, pixman.frame());
    const bool same = ours.pixels == threaded.pixels && ours.pixels == plain.pixels;
    const bool good = acceptable(d) && same;
    ok = ok && good;
    std::printf("%-42s %6.3f [%.3f-%.3f] %6.3f [%.3f-%.3f] %5.2f [%.2f-%.2f] %12.2f %12.2f %6.3f [%.3f-%.3f] %s\n",
                frame.name.c_str(), o.median, o.p25, o.p75, p.median, p.p25, p.p75, ratio.median, ratio.p25,
                ratio.p75, plainRatio.median, threadRatio.median, n.median, n.p25, n.p75,
                !same ? "THREADS/CACHE DIFFER" : acceptable(d) ? "ok" : "MISMATCH");
    if (!acceptable(d)) std::printf("    mean diff %.3f, %.2f%% of pixels off by >16\n", d.mean, d.overSixteen * 100);
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  int reps = 41;
  std::string only;
  std::vector<std::pair<int, int>> sizes = {{1024, 768}, {1920, 1080}, {2560, 1440}};
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--reps") && i + 1 < argc) {
      reps = std::max(1, std::atoi(argv[++i]));
    } else if (!std::strcmp(argv[i], "--size") && i + 1 < argc) {
      int w = 0, h = 0;
      if (std::sscanf(argv[++i], "%dx%d", &w, &h) != 2 || w < 64 || h < 64) return std::fprintf(stderr, "bad --size\n"), 2;
      sizes = {{w, h}};
    } else if (!std::strcmp(argv[i], "--only") && i + 1 < argc) {
      only = argv[++i];
    } else {
      std::fprintf(stderr, "usage: raster_bench [--reps N] [--size WxH] [--only TEXT]\n");
      return 2;
    }
  }
  const int allThreads = drawingThreads();
  std::printf("drawing threads (all): %d\n", allThreads);
  bool ok = true;
  for (auto [w, h] : sizes) ok = runSize(w, h, reps, allThreads, only) && ok;
  return ok ? 0 : 1;
}
