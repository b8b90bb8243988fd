#pragma once
// Builds the frame of decoration around the level's board from the authored templates.
#include <memory>
#include <vector>

#include "board/environment.hpp"
#include "core/level.hpp"
#include "engine/component.hpp"
#include "engine/node.hpp"
#include "engine/scene.hpp"
#include "engine/static_slot.hpp"

namespace tenstack {

class EnvironmentManager : public engine::Component {
 public:
  static inline thread_local EnvironmentManager* instance = nullptr;

  // 0 side piece, 1 outward ground piece, 3 front-left corner, 4 front-right corner; 2 is not placed.
  std::vector<engine::Prefab> environmentTemplates;
  // The backdrop behind the board.
  engine::Node* backObject = nullptr;
  // The back-row piece: 0 for levels whose stages give every cell a single stack, 1 otherwise.
  std::vector<engine::Prefab> spawner;
  // Parent of every piece of the frame; at the world origin.
  engine::Node* environementContainer = nullptr;
  std::unique_ptr<Environment> environment;

  // The frame is laid out for a cell size of 1 and side pieces 1.2 outside the outer lanes, whatever the
  // grid's cell size.
  void GenerateEnvironment(const Level& level);

 private:
  engine::StaticSlot<EnvironmentManager> slot_{instance, this};
};

}  // namespace tenstack
