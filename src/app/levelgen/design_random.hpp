#pragma once
// The generator's own random source: splitmix64, so that a level drawn from a seed is the same on
// every machine and standard library (the standard distributions are not).
#include <cstdint>
#include <utility>
#include <vector>

namespace tenstack::app::levelgen {

class DesignRandom {
 public:
  explicit DesignRandom(std::uint64_t seed) : state_(seed) {}
  // Mixes several numbers into one seed: (generator seed, level number) gives each level its own draws.
  static std::uint64_t Mix(std::uint64_t a, std::uint64_t b);

  std::uint64_t Next();
  // From `least` to `most`, both included.
  int Range(int least, int most);
  // True `percent` times in 100.
  bool Percent(int percent) { return Range(1, 100) <= percent; }

  template <typename T>
  const T& Pick(const std::vector<T>& items) {
    return items[static_cast<std::size_t>(Range(0, static_cast<int>(items.size()) - 1))];
  }
  template <typename T>
  void Shuffle(std::vector<T>& items) {
    for (std::size_t i = items.size(); i > 1; --i)
      std::swap(items[i - 1], items[static_cast<std::size_t>(Range(0, static_cast<int>(i) - 1))]);
  }

 private:
  std::uint64_t state_;
};

}  // namespace tenstack::app::levelgen
