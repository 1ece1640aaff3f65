#pragma once
// The engine's one seeded generator (particles draw from it), so that a headless run with
// the same seed is reproducible. Not for anything security-related.

#include <cstdint>

namespace eng {

class Random {
 public:
  explicit Random(uint64_t seed = 1) { reseed(seed); }
  void reseed(uint64_t seed) { state_ = seed ? seed : 0x9E3779B97F4A7C15ull; }

  // splitmix64: small, fast and good enough for visual variety.
  uint64_t next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in [0, 1).
  float uniform() { return float(next() >> 40) * (1.0f / 16777216.0f); }
  // Uniform in [-1, 1): the "± variance" factor.
  float symmetric() { return uniform() * 2.0f - 1.0f; }

 private:
  uint64_t state_ = 0;
};

}  // namespace eng
