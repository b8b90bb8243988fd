#pragma once
// The pools of every disk, obstacle, stack, stack cell and chain sequence of the game. A pool makes a
// new object from its template only when it has none stored, resets an object when it hands it out and
// hides it when it comes back; each object returns itself with its own ReleaseToPool.
#include <cstddef>
#include <functional>
#include <memory>

#include "engine/component.hpp"
#include "engine/object_pool.hpp"
#include "engine/scene.hpp"
#include "engine/static_slot.hpp"
#include "play/stack_slot_sequence_controller.hpp"
#include "stacks/base_object_controller.hpp"
#include "stacks/multi_object_controller.hpp"
#include "stacks/object_stack_up_controller.hpp"

namespace tenstack {

class ObjectPooling : public engine::Component {
 public:
  static inline thread_local ObjectPooling* instance = nullptr;

  // Most objects each pool keeps stored; the surplus is destroyed.
  static constexpr std::size_t kMostDisks = 100;
  static constexpr std::size_t kMostObstacles = 30;
  static constexpr std::size_t kMostStacks = 30;
  static constexpr std::size_t kMostCells = 30;
  static constexpr std::size_t kMostChainSequences = 5;
  static constexpr std::size_t kInitialCapacity = 10;

  // Authored templates (the members carry the names of the classes their templates hold).
  engine::Prefab ObjectStackUpController;
  engine::Prefab MultiObjectController;
  engine::Prefab StackSlotSequenceController;
  // Taken from the grid manager when the scene starts, before the board is built.
  engine::Prefab baseObjectController;
  engine::Prefab obstacleObjectController;

  std::unique_ptr<BaseObjectController::Pool> baseObjectPool;
  std::unique_ptr<BaseObjectController::Pool> obstacleObjectPool;
  std::unique_ptr<tenstack::ObjectStackUpController::Pool> objectStackUpControllerPool;
  // Spelled so in the scene data.
  std::unique_ptr<tenstack::MultiObjectController::Pool> multiOjectControllerPool;
  std::unique_ptr<tenstack::StackSlotSequenceController::Pool> stackSlotSequenceControllerPool;

  // A ready, active object standing at the pool's node, or none while the pool does not exist.
  BaseObjectController* GetDisk();
  BaseObjectController* GetObstacle();
  tenstack::ObjectStackUpController* GetStackUpController();
  tenstack::MultiObjectController* GetMultiObjectController();
  tenstack::StackSlotSequenceController* GetStackSlotSequenceController();

 protected:
  void Awake() override;
  void Start() override;

 private:
  template <typename T>
  using PoolOf = engine::ObjectPool<T*>;

  // Makes `pool` a pool of copies of `source`; `reset` readies an object being handed out, before it
  // is moved to the pool's node and activated.
  template <typename T>
  void BuildPool(std::unique_ptr<PoolOf<T>>& pool, const engine::Prefab& source, std::size_t mostKept,
                 std::function<void(T*)> reset);

  engine::StaticSlot<ObjectPooling> slot_{instance, this};
};

}  // namespace tenstack
