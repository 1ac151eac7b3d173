// The engine's seeded random source (--seed); every draw in the game goes through it so that a
// seeded headless run is repeatable.
#pragma once

#include <cstdint>
#include <random>

namespace dash {

class Random {
 public:
  explicit Random(uint64_t seed = 0x5eed) : engine(seed) {}
  void Seed(uint64_t seed) { engine.seed(seed); }
  // Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  int Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(engine);
  }
  // Float in [minInclusive, maxInclusive].
  float Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    return std::uniform_real_distribution<float>(minInclusive, maxInclusive)(engine);
  }
  float Value() { return Range(0.0f, 1.0f); }

 private:
  std::mt19937_64 engine;
};

}  // namespace dash
