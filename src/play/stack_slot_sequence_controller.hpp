#pragma once
// A chain sequence: what happens after a thrown stack merges into the entry cell's top stack of its
// colour. Pooled; each run takes one and returns it when done.
#include <vector>

#include "engine/component.hpp"
#include "engine/event.hpp"
#include "engine/object_pool.hpp"

namespace tenstack {

class ObjectStackUpController;

class StackSlotSequenceController : public engine::Component {
 public:
  using Pool = engine::ObjectPool<StackSlotSequenceController*>;

  // Raised once, after the first jump of a path of two or more stacks.
  engine::Event<> OneJumpRaisedEvent;
  // Raised when the run ends, just before the chain sequence goes back to its pool.
  engine::Event<> CompletedEvent;
  // The path of this run, from the starting stack to the last one.
  std::vector<ObjectStackUpController*> longestObjectStackUpControllers;
  // The starting stack of this run.
  ObjectStackUpController* objectStackUps = nullptr;
  Pool* m_pool = nullptr;

  void SetPool(Pool* pool) { m_pool = pool; }
  // Goes back to its pool; without a pool it stays where it is.
  void ReleaseToPool();
};

}  // namespace tenstack
