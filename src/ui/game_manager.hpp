#pragma once
// Picks the level of the persisted progress when the game scene starts and has it built.
#include "play/level_manager.hpp"
#include "engine/component.hpp"
#include "engine/static_slot.hpp"

namespace tenstack {

class GameManager : public engine::Component {
 public:
  static inline thread_local GameManager* instance = nullptr;
  LevelManager* levelManager = nullptr;

 protected:
  void Start() override;

 private:
  engine::StaticSlot<GameManager> slot_{instance, this};
};

}  // namespace tenstack
