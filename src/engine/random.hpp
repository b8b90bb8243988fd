#pragma once
// The game's one random source. It brings its own generator (PCG32, XSH-RR output) and its own
// mappings to ranges, so that a seed gives the same draws with every compiler and standard library,
// the browser build included.
#include <cstdint>

namespace engine {

class Random {
 public:
  // Where the sequence stands: set back, the draws go on exactly as they would have from there.
  struct State {
    std::uint64_t state = 0;
    std::uint64_t increment = 0;
    bool operator==(const State&) const = default;
  };

  // Restarts the sequence. Before the first call the sequence is that of seed 0.
  static void InitState(std::uint64_t seed);
  static State GetState();
  // An even increment is no stream of the generator's; it is made odd.
  static void SetState(const State& state);

  // A whole number from a to b, both included, every value equally likely. With a > b the ends
  // are swapped: Range(5, 1) draws from 1 to 5.
  static int Range(int a, int b);
  // A number from a to b, both ends included. With a > b the ends are swapped.
  static float Range(float a, float b);
  // A number from 0 to 1, both included.
  static float Value();
  // The generator's next raw 32 bits.
  static std::uint32_t NextUInt();
};

}  // namespace engine
