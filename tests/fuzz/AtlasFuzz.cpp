// Any text as a texture atlas. Every page gets the same small picture, as a pack whose atlas
// names one page many times would.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/formats/TextureAtlas.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const auto page = std::make_shared<const eng::Texture>("page.png", eng::Image(8, 8, eng::packPixel(255, 0, 0, 255)));
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto atlas = eng::TextureAtlas::parse(text, "fuzz.atlas", [](const eng::AtlasPage&) { return page; });
  for (const eng::AtlasRegion& region : atlas->regions())
    if (atlas->findRegionIndex(region.name) < 0) __builtin_trap();
  return 0;
}
