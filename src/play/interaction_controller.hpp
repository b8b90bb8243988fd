#pragma once
// The touch input of play: drags the current cell and releases it into a lane.
#include "engine/component.hpp"
#include "engine/static_slot.hpp"

namespace tenstack {

class InteractionController : public engine::Component {
 public:
  static inline InteractionController* instance = nullptr;

  // Set while a throw is being carried out; goal arrivals then leave the win check to the turn.
  bool isMousedUp = false;
  // Board cells whose stacks are still being built; the last one to finish opens the board.
  int RemainingGridElement = 0;
  // Set once every board cell has built its stacks.
  bool IsGridInitialized = false;

 private:
  engine::StaticSlot<InteractionController> slot_{instance, this};
};

}  // namespace tenstack
