#include "engine/random.hpp"

#include <algorithm>
#include <utility>

namespace engine {

namespace {

constexpr std::uint64_t kMultiplier = 6364136223846793005ULL;
// Any odd increment selects one of the generator's streams; the one of the reference
// implementation's demonstration lets the raw draws be checked against its published output.
constexpr std::uint64_t kStream = 54;
// Value() uses 24 bits, as many as a float's mantissa holds exactly.
constexpr std::uint32_t kValueSteps = (1U << 24) - 1;

struct Pcg32 {
  std::uint64_t state = 0;
  std::uint64_t increment = 0;

  void Seed(std::uint64_t seed) {
    state = 0;
    increment = (kStream << 1U) | 1U;
    Next();
    state += seed;
    Next();
  }

  std::uint32_t Next() {
    const std::uint64_t old = state;
    state = old * kMultiplier + increment;
    const auto xorShifted = static_cast<std::uint32_t>(((old >> 18U) ^ old) >> 27U);
    const auto rotation = static_cast<std::uint32_t>(old >> 59U);
    return (xorShifted >> rotation) | (xorShifted << ((32U - rotation) & 31U));
  }
};

Pcg32 MakeDefaultGenerator() {
  Pcg32 generator;
  generator.Seed(0);
  return generator;
}

Pcg32& Generator() {
  thread_local Pcg32 generator = MakeDefaultGenerator();
  return generator;
}

// A draw from 0 to bound - 1. Raw draws below 2^32 mod bound are rejected: they would make the
// low results more likely than the others.
std::uint32_t Below(std::uint32_t bound) {
  const std::uint32_t threshold = (0U - bound) % bound;
  for (;;) {
    const std::uint32_t r = Generator().Next();
    if (r >= threshold) return r % bound;
  }
}

}  // namespace

void Random::InitState(std::uint64_t seed) { Generator().Seed(seed); }

Random::State Random::GetState() { return {Generator().state, Generator().increment}; }

void Random::SetState(const State& state) {
  Generator().state = state.state;
  Generator().increment = state.increment | 1U;
}

std::uint32_t Random::NextUInt() { return Generator().Next(); }

int Random::Range(int a, int b) {
  if (a > b) std::swap(a, b);
  const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a) + 1;
  // The full int range: every raw draw is already a valid, unbiased result.
  const std::uint32_t offset =
      span > UINT32_MAX ? Generator().Next() : Below(static_cast<std::uint32_t>(span));
  return static_cast<int>(static_cast<std::int64_t>(a) + offset);
}

float Random::Value() {
  return static_cast<float>(Generator().Next() >> 8U) / static_cast<float>(kValueSteps);
}

float Random::Range(float a, float b) {
  if (a > b) std::swap(a, b);
  const double t = Value();
  // Separate statements keep a compiler from fusing the multiply and add into one instruction on
  // some targets and not others, which would change the results between platforms.
  const double span = static_cast<double>(b) - a;
  const double offset = span * t;
  const double result = a + offset;
  // Rounding of the double arithmetic must not step outside the range that was asked for.
  return std::clamp(static_cast<float>(result), a, b);
}

}  // namespace engine
