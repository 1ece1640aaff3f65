// Reading skeletons and atlases as they grow towards their caps. Name lookups are hashed, so
// doubling the bones, slots and regions should about double the time (compare the rows).

#include <benchmark/benchmark.h>

#include <string>

#include "engine/base/Log.h"
#include "engine/formats/SkeletonData.h"
#include "engine/formats/TextureAtlas.h"

namespace {

// n bones in a chain, a slot and an attachment each, and an atlas region for every attachment.
std::string skeletonJson(int n) {
  std::string bones = R"({"name": "b0"})", slots, skin;
  for (int i = 1; i < n; ++i) bones += R"(, {"name": "b)" + std::to_string(i) + R"(", "parent": "b)" + std::to_string(i - 1) + R"(", "x": 1})";
  for (int i = 0; i < n; ++i) {
    const std::string s = std::to_string(i);
    slots += std::string(i ? ", " : "") + R"({"name": "s)" + s + R"(", "bone": "b)" + s + R"(", "attachment": "a)" + s + R"("})";
    skin += std::string(i ? ", " : "") + R"("s)" + s + R"(": {"a)" + s + R"(": {"width": 4, "height": 4}})";
  }
  return R"({"skeleton": {"spine": "3.8.99"}, "bones": [)" + bones + R"(], "slots": [)" + slots +
         R"(], "skins": [{"name": "default", "attachments": {)" + skin + "}}]}";
}

std::string atlasText(int n) {
  std::string text = "page.png\nsize: 4096,4096\n";
  for (int i = 0; i < n; ++i)
    text += "a" + std::to_string(i) + "\n  bounds: " + std::to_string(i % 1000 * 4) + "," + std::to_string(i / 1000 * 4) + ",4,4\n";
  return text;
}

void SkeletonRead(benchmark::State& state) {
  const int n = int(state.range(0));
  const std::string json = skeletonJson(n);
  const auto atlas = eng::TextureAtlas::parse(atlasText(n), "bench.atlas");
  eng::setLogEcho(false);
  for (auto _ : state) benchmark::DoNotOptimize(eng::SkeletonData::parse(json, atlas, 1, "bench.json"));
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(SkeletonRead)->Arg(512)->Arg(1024)->Arg(2048)->Unit(benchmark::kMillisecond);

void AtlasRead(benchmark::State& state) {
  const int n = int(state.range(0));
  const std::string text = atlasText(n);
  for (auto _ : state) benchmark::DoNotOptimize(eng::TextureAtlas::parse(text, "bench.atlas"));
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(AtlasRead)->Arg(4096)->Arg(8192)->Arg(16384)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
