#pragma once
// The best stars of every level index, kept in the store as one text under "stars": a digit per index,
// index 0 first, '0' for a level never won and '1' to '3' for the best stars of its wins. A result
// never lowers what is kept. A save from before stars has none; one that holds more levels than the
// game ships (levels were removed) keeps those that fit and says so once, as it is trimmed.
#include <string>
#include <vector>

#include "core/level.hpp"

namespace engine {
class KeyValueStore;
}

namespace tenstack {

inline constexpr const char* kKeptStarsKey = "stars";

class KeptStars {
 public:
  // The stars kept for `levelCount` levels (0 for none), from the store; trims and logs what does not fit
  // and drops (with one log line) a text that is not made of star digits. A `levelCount` of 0 or less
  // bounds nothing: every index the text holds, or is recorded, counts.
  static KeptStars Read(engine::KeyValueStore& store, int levelCount);

  // 0 for a level never won or outside the list.
  int Of(int levelIndex) const;
  // Whether the level has been won, so that it can be played again from the map.
  bool Won(int levelIndex) const { return Of(levelIndex) > 0; }
  int Total() const;
  int LevelCount() const { return static_cast<int>(stars_.size()); }
  // Keeps `stars` for the level unless it already has as many; writes the store only when it rises.
  // Returns whether it rose.
  bool Record(engine::KeyValueStore& store, int levelIndex, int stars);

  // The store's text for these stars (trailing levels without stars left out).
  std::string Text() const;

 private:
  std::vector<int> stars_;
  bool bounded_ = false;
};

}  // namespace tenstack
