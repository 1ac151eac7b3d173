// The built-in player's misses: each move is missed with a fixed chance, drawn from a random source
// of the skill's own (seeded from --seed), so the game's own draws stay the same with or without
// misses.
#pragma once

#include <cstdint>
#include <random>

namespace dash {

class MissDraw {
 public:
  MissDraw(float chance, uint64_t seed) : chance(chance), random(static_cast<std::mt19937::result_type>(seed)) {}
  // True when the next move is to be missed.
  bool Next() { return std::uniform_real_distribution<float>(0, 1)(random) < chance; }

 private:
  float chance;
  std::mt19937 random;
};

}  // namespace dash
