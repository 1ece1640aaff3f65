// Any text as a particle file, embedded textures included; the emitter then runs a second.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/base/Random.h"
#include "engine/formats/ParticleConfig.h"
#include "engine/formats/ParticleEmitter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view xml(reinterpret_cast<const char*>(data), size);
  const auto config = eng::ParticleConfig::parse(xml, "fuzz.plist", nullptr);
  eng::Random random(1);
  eng::ParticleEmitter emitter(config, random);
  for (int frame = 0; frame < 60 && !emitter.finished(); ++frame) emitter.update(1.0f / 60, {0, 0});
  return 0;
}
