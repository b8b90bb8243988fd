#pragma once
// The random draws of a player model (the casual player's slips, random throws). A source of its own,
// apart from engine::Random: the game's draws, and so the boards a seed gives, stay the same whoever plays.
// SplitMix64, with its own mappings to ranges, so that a seed gives the same draws everywhere.
#include <cstdint>

namespace tenstack::app {

class PlayerDraws {
 public:
  explicit PlayerDraws(std::uint64_t seed) : state_(seed) {}

  std::uint64_t Next();
  // A number from 0 up to, not including, 1.
  double Unit();
  // A whole number from 0 to count - 1, every value equally likely; 0 for a count below 1.
  int Below(int count);

 private:
  std::uint64_t state_;
};

}  // namespace tenstack::app
