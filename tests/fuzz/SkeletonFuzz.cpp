// Any text as skeleton JSON, read against a small atlas, then posed and drawn once.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/formats/SkeletonData.h"
#include "engine/formats/SkeletonDrawList.h"
#include "engine/formats/SkeletonPose.h"

namespace {
// Both regions lie inside the declared 64 by 64 page: head covers x 0 to 32 and body x 32 to 64.
constexpr std::string_view kAtlas =
    "page.png\nsize: 64,64\nfilter: Linear,Linear\nhead\n  bounds: 0,0,32,32\nbody\n  bounds: 32,0,32,64\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Static, so the page and atlas are built once and shared by every input.
  static const auto page = std::make_shared<const eng::Texture>("page.png", eng::Image(64, 64, eng::packPixel(0, 0, 255, 255)));
  static const auto atlas = eng::TextureAtlas::parse(kAtlas, "fuzz.atlas", [](const eng::AtlasPage&) { return page; });
  // The view borrows the fuzzer's bytes, which carry no terminating zero and last only for this
  // call.
  const std::string_view json(reinterpret_cast<const char*>(data), size);
  const auto skeleton = eng::SkeletonData::parse(json, atlas, 1, "fuzz.json");
  eng::SkeletonPose pose(skeleton);
  for (const eng::AnimationData& animation : skeleton->animations) {
    pose.setAnimation(0, animation.name, true);
    // Lands just past the middle: a 2 second animation advances 1.01, and one of zero length still
    // moves by 0.01.
    pose.update(animation.duration / 2 + 0.01f);
    for (const eng::SkeletonDrawItem& item : eng::buildDrawList(pose)) (void)eng::toImageDraw(item, {});
  }
  return 0;
}
