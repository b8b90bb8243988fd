#pragma once
// A disk: a coloured piece with a texture of its colour and a small count label in the world.
#include "engine/rendering/world_text.hpp"
#include "stacks/base_object_controller.hpp"

namespace tenstack {

class SphereObjectController : public BaseObjectController {
 public:
  // On a child node of the disk.
  engine::WorldText* stackedCountLabel = nullptr;
  // Set by the jump when the disk has landed; polled by the stack that receives it.
  bool isMovingDone = false;
};

}  // namespace tenstack
