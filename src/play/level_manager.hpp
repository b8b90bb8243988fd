#pragma once
// The ordered list of levels and the one being played.
#include <vector>

#include "core/level.hpp"
#include "core/level_numbers.hpp"
#include "engine/component.hpp"
#include "engine/static_slot.hpp"

namespace tenstack {

class LevelManager : public engine::Component {
 public:
  static inline thread_local LevelManager* instance = nullptr;

  // All levels in play order; index 0 is the first level.
  std::vector<Level> GridLevels;
  // Set by GenerateGridLevel; valid for the whole scene. A view of the level's numbers, where the floors
  // below read it.
  const Level*& CurrentGridLevel = LevelNumbers::Current().level;

  LevelManager() { CurrentGridLevel = nullptr; }
  // Its level is no longer in play once it goes, unless a newer manager (the next scene's) holds the slot.
  ~LevelManager() override {
    if (instance == this) CurrentGridLevel = nullptr;
  }

  // Makes the level current, then has the environment and the board built from it, in that order (both
  // read the level through CurrentGridLevel), and frames the camera for it.
  void GenerateGridLevel(const Level& gridLevel);

 private:
  engine::StaticSlot<LevelManager> slot_{instance, this};
};

}  // namespace tenstack
