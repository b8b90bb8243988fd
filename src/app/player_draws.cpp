#include "app/player_draws.hpp"

namespace tenstack::app {

std::uint64_t PlayerDraws::Next() {
  state_ += 0x9E3779B97F4A7C15ull;
  std::uint64_t x = state_;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

double PlayerDraws::Unit() {
  // The top 53 bits, as many as a double holds exactly.
  return static_cast<double>(Next() >> 11) * 0x1.0p-53;
}

int PlayerDraws::Below(int count) {
  if (count <= 1) return 0;
  const auto bound = static_cast<std::uint64_t>(count);
  // Draws below 2^64 mod bound are rejected: they would make the low results more likely.
  const std::uint64_t threshold = (0 - bound) % bound;
  for (;;) {
    const std::uint64_t r = Next();
    if (r >= threshold) return static_cast<int>(r % bound);
  }
}

}  // namespace tenstack::app
