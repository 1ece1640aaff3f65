// Any bytes as a picture: decoded or refused, never a crash, a leak or a huge allocation.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/render/Png.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  const eng::Image image = eng::decodePng(data, size, &error);
  if (!image.empty() && image.pixels.size() != size_t(image.width) * size_t(image.height)) __builtin_trap();
  return 0;
}
