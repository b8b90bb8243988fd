/*
 * Advances a 64-bit state by a fixed step and scrambles it into each draw; seed mixing and ranged
 * draws build on that.
 */
#include "app/levelgen/design_random.hpp"

namespace tenstack::app::levelgen {

std::uint64_t DesignRandom::Mix(std::uint64_t a, std::uint64_t b) {
  DesignRandom random(a ^ (b * 0x9E3779B97F4A7C15ull));
  random.Next();
  return random.Next();
}

std::uint64_t DesignRandom::Next() {
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

int DesignRandom::Range(int least, int most) {
  // An empty or reversed range returns `least` without using up a draw.
  if (most <= least) return least;
  // The 1 includes both ends: Range(1, 100) has span 100, and remainders 0 to 99 become 1 to 100.
  const auto span = static_cast<std::uint64_t>(most - least) + 1;
  return least + static_cast<int>(Next() % span);
}

}  // namespace tenstack::app::levelgen
